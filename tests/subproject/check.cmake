# Configures, builds and tests the parent project on what is, for this project's tests, a bare
# machine: GoogleTest and Google Benchmark cannot be found. Only the parent's own test may run.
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
