# Each slip in the reading lines must fail the build with a message that names the fault and the
# lead byte of the line at fault. Compiles the library's source, slipped, with the build's compiler.
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX_COMPILER=... -P slips.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")

# Compiles hanja.cpp with "from" replaced by "to" in readings.h; gives the compiler's status and
# output.
function(compile_slipped from to)
  file(READ "${SOURCE_DIR}/hanja/readings.h" lines)
  string(FIND "${lines}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "readings.h has no \"${from}\" to change")
  endif()
  string(REPLACE "${from}" "${to}" lines "${lines}")
  file(COPY "${SOURCE_DIR}/hanja" DESTINATION "${WORK_DIR}")
  file(WRITE "${WORK_DIR}/hanja/readings.h" "${lines}")
  execute_process(
    COMMAND ${CXX_COMPILER} -std=c++20 -fsyntax-only -I "${WORK_DIR}" "${WORK_DIR}/hanja/hanja.cpp"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(status ${status} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The lines as they stand compile, so a failure below is the slip's.
compile_slipped("A1 가 29" "A1 가 29")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the reading lines as they stand do not compile:\n${out}")
endif()

function(expect_named what from to fault lead)
  compile_slipped("${from}" "${to}")
  if(status EQUAL 0)
    message(SEND_ERROR "${what}: the build did not fail")
  elseif(NOT out MATCHES "line_fault::${fault}[^\n]*lead_byte::${lead}")
    message(SEND_ERROR "${what}: the message does not name ${fault} at ${lead}:\n${out}")
  endif()
endfunction()

expect_named("a run length changed" "B3 납 5" "B3 납 6" hanja_total_not_that_of_its_runs B3)
expect_named("a line's first Hanja changed" "{0xB5, 0xD3EE" "{0xB5, 0xD3EF"
             first_hanja_not_where_the_runs_before_it_end B5)
expect_named("two syllables swapped" "A1 가 29, A2 각 11" "A2 각 11, A1 가 29"
             syllables_out_of_code_order B0)
expect_named("a syllable's count changed" "{0xC2, 0xF3A3, 6," "{0xC2, 0xF3A3, 7,"
             syllable_count_not_that_of_its_runs C2)
