# A slip in the data must fail the build with a message that names the fault and where it is: the
# lead byte of a reading line, or the compatibility ideograph of an entry in the table of them.
# Compiles the library's source, with FROM replaced by TO in a copy of hanja/FILE, with the build's
# compiler. A FROM equal to TO checks that the data as it stands compiles. In FROM and TO, <U+XXXX>
# stands for that character of the Basic Multilingual Plane in UTF-8, which some editors would
# not keep as it is.
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX_COMPILER=... -DFILE=readings.h -DFROM=... -DTO=...
#       -DFAULT=line_fault::... -DAT=lead_byte::... -P slips.cmake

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

file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/hanja" DESTINATION "${WORK_DIR}")
file(READ "${SOURCE_DIR}/hanja/${FILE}" data)
string(FIND "${data}" "${from}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${FILE} has no \"${FROM}\" to change")
endif()
string(REPLACE "${from}" "${to}" data "${data}")
file(WRITE "${WORK_DIR}/hanja/${FILE}" "${data}")

execute_process(
  COMMAND ${CXX_COMPILER} -std=c++20 -fsyntax-only -I "${WORK_DIR}" "${WORK_DIR}/hanja/hanja.cpp"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)

if(from STREQUAL to)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the data as it stands does not compile:\n${out}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "changing \"${FROM}\" to \"${TO}\" did not fail the build")
elseif(NOT out MATCHES "${FAULT}[^\n]*${AT}")
  message(FATAL_ERROR "changing \"${FROM}\" to \"${TO}\": the message does not name ${FAULT} at ${AT}:\n${out}")
endif()
