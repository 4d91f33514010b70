# Configures, builds and tests the parent project on what is, for this project's tests, a bare
# machine: GoogleTest and Google Benchmark cannot be found. Only the parent's own test may run,
# and through hanja::hanja the parent sees hanja.h and none of the library's inner headers.
#
# cmake -DSOURCE_DIR=... -DPARENT_SOURCE=... -DWORK_DIR=... -DGENERATOR=... -DMAKE_PROGRAM=...
#       -DCXX_COMPILER=... -P check.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../run.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")
run(${CMAKE_COMMAND} -S "${PARENT_SOURCE}" -B "${WORK_DIR}" -G "${GENERATOR}"
    "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DHANJA_SOURCE_DIR=${SOURCE_DIR}"
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
run(${CMAKE_COMMAND} --build "${WORK_DIR}")
run(${CMAKE_COMMAND} -E chdir "${WORK_DIR}" ctest --output-on-failure)
if(NOT out MATCHES "100% tests passed, 0 tests failed out of 1\n")
  message(FATAL_ERROR "the parent's tests are not its one test alone:\n${out}")
endif()

file(READ "${WORK_DIR}/hanja_include_path" include_path)
foreach(header hanja.h unicode.h tables.h)
  file(WRITE "${WORK_DIR}/includes_${header}.cpp" "#include <hanja/${header}>\n")
  set(flags "")
  foreach(directory IN LISTS include_path)
    list(APPEND flags "-I${directory}")
  endforeach()
  execute_process(COMMAND ${CXX_COMPILER} -std=c++20 -fsyntax-only ${flags}
                          "${WORK_DIR}/includes_${header}.cpp"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(header STREQUAL "hanja.h" AND NOT status EQUAL 0)
    message(FATAL_ERROR "the parent cannot include <hanja/hanja.h> through hanja::hanja")
  elseif(NOT header STREQUAL "hanja.h" AND status EQUAL 0)
    message(FATAL_ERROR "the parent can include the inner <hanja/${header}> through hanja::hanja")
  endif()
endforeach()
