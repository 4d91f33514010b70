# Installs the build into a fresh prefix, then builds and runs a separate project against what was
# installed there: the CMake package, the header and the library, and the program and its manual.
#
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DUSER_SOURCE=... -DGENERATOR=... -DCXX_COMPILER=...
#       -DCXX_FLAGS=... -DLINKER_FLAGS=... -P check.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${status}):\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

foreach(installed bin/hanja share/man/man1/hanja.1 include/hanja/hanja.h)
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "${installed} was not installed")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S "${USER_SOURCE}" -B "${WORK_DIR}/user" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/user")

# The 29 Hanja of B0A1, CAA1 to CABD, as hexadecimal digits.
set(ga_hanja "")
foreach(trail RANGE 161 189)
  math(EXPR trail_hex "${trail}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${trail_hex}" 2 2 trail_hex)
  string(APPEND ga_hanja "ca${trail_hex}")
endforeach()
string(TOLOWER "${ga_hanja}" ga_hanja)

function(expect_output what file expected)
  file(READ "${file}" got HEX)
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "${what} wrote\n${got}\ninstead of\n${expected}")
  endif()
endfunction()

execute_process(COMMAND "${WORK_DIR}/user/first_syllable"
  OUTPUT_FILE "${WORK_DIR}/user_answer" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program built against the package failed (${status})")
endif()
expect_output("the program built against the package" "${WORK_DIR}/user_answer" "${ga_hanja}0a")

# The installed program, asked for B0A1.
string(ASCII 176 161 10 question)
file(WRITE "${WORK_DIR}/question" "${question}")
execute_process(COMMAND "${prefix}/bin/hanja"
  INPUT_FILE "${WORK_DIR}/question" OUTPUT_FILE "${WORK_DIR}/answer" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed hanja failed (${status})")
endif()
# The prompt, the echo and the answer line.
expect_output("the installed hanja" "${WORK_DIR}/answer"
  "4b5320bfcfbcbac7fc20c7d1b1db203d20b0a1203a20${ga_hanja}0a")
