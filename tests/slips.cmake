# A slip in the data must fail the build with a message that names where it stands: the file, the
# line and the syllable or Hanja at fault. Runs the table generator on a copy of the data in which
# FROM is replaced by TO in FILE, and expects it to fail with MESSAGE, a regular expression, on the
# line of FAULT_FILE that holds AT after the change, or with no line when AT is empty. A FROM
# equal to TO checks that the data as it stands goes through, so that a failure of the others is
# their slip's. In FROM, TO and AT, <U+XXXX> stands for that character of the Basic Multilingual
# Plane in UTF-8, which some editors would not keep as it is.
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DFILE=readings.txt -DFROM=... -DTO=...
#       -DFAULT_FILE=... -DAT=... -DMESSAGE=... -P slips.cmake

cmake_minimum_required(VERSION 3.25)

function(expand_characters text result)
  while(text MATCHES "<U\\+([0-9A-F][0-9A-F][0-9A-F][0-9A-F])>")
    set(placeholder "${CMAKE_MATCH_0}")
    math(EXPR c "0x${CMAKE_MATCH_1}")
    math(EXPR byte1 "0xE0 | (${c} >> 12)")
    math(EXPR byte2 "0x80 | ((${c} >> 6) & 0x3F)")
    math(EXPR byte3 "0x80 | (${c} & 0x3F)")
    string(ASCII ${byte1} ${byte2} ${byte3} bytes)
    string(REPLACE "${placeholder}" "${bytes}" text "${text}")
  endwhile()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

expand_characters("${FROM}" from)
expand_characters("${TO}" to)
expand_characters("${AT}" at)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(data syllables.txt readings.txt compatibility.txt main_readings.txt words.txt
    unihan_readings.txt sound_readings.txt other_readings.txt surnames.txt)
  file(COPY "${SOURCE_DIR}/data/${data}" DESTINATION "${WORK_DIR}")
endforeach()
file(READ "${SOURCE_DIR}/data/${FILE}" data)
string(FIND "${data}" "${from}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${FILE} has no \"${FROM}\" to change")
endif()
string(REPLACE "${from}" "${to}" data "${data}")
file(WRITE "${WORK_DIR}/${FILE}" "${data}")

execute_process(COMMAND "${GENERATOR}" "${WORK_DIR}" "${WORK_DIR}/tables.cpp"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)

if(from STREQUAL to)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the data as it stands does not go through:\n${out}")
  endif()
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "changing \"${FROM}\" to \"${TO}\" did not fail the build")
endif()

# Where the fault must be named: the number of the line that holds AT.
set(where "${WORK_DIR}/${FAULT_FILE}")
if(NOT at STREQUAL "")
  file(READ "${WORK_DIR}/${FAULT_FILE}" text)
  string(FIND "${text}" "${at}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${FAULT_FILE} has no \"${AT}\" for the fault to be named at")
  endif()
  string(SUBSTRING "${text}" 0 ${found} before)
  string(REGEX MATCHALL "\n" line_ends "${before}")
  list(LENGTH line_ends number)
  math(EXPR number "${number} + 1")
  string(APPEND where ":${number}")
endif()
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" where_pattern "${where}")
if(NOT out MATCHES "(^|\n)${where_pattern}: ${MESSAGE}")
  message(FATAL_ERROR
    "changing \"${FROM}\" to \"${TO}\": no \"${where}: ${MESSAGE}\" in what it says:\n${out}")
endif()
