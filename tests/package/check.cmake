# Builds this project afresh twice, with the static preset and with the shared one, installs each
# build into a prefix of its own, and there checks the installed program and manual pages and
# builds and runs the consumer in C99 and in C++11, once through the CMake package and once through
# pkg-config. The static preset gives a static library and a program that needs no shared library;
# the shared one a shared library, and tests of its own, which are not wanted here.
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCONSUMER_SOURCE=... -DMAKE_PROGRAM=... -DC_COMPILER=...
#       -DCXX_COMPILER=... -DPKG_CONFIG=... -DREADELF=... -DNM=... -DGROFF=... -P check.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../run.cmake)

# Runs a program with no LD_LIBRARY_PATH but the one given, and checks what it wrote.
function(expect_output what expected library_path)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${library_path} ${ARGN}
    INPUT_FILE "${WORK_DIR}/question" OUTPUT_FILE "${WORK_DIR}/output" RESULT_VARIABLE status)
  file(READ "${WORK_DIR}/output" got HEX)
  if(NOT status EQUAL 0 OR NOT got STREQUAL expected)
    message(FATAL_ERROR "${what} failed (${status}) or wrote\n${got}\ninstead of\n${expected}")
  endif()
endfunction()

# The relocations of data that the loader applies to a file, and the functions it binds, by name.
function(relocations_of file data functions)
  execute_process(COMMAND ${READELF} --relocs --wide ${file} OUTPUT_VARIABLE listing)
  string(REGEX MATCHALL "\n[0-9a-f]+ +[0-9a-f]+ R_[A-Z0-9_]+[^\n]*" entries "${listing}")
  set(count 0)
  set(names "")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "_JUMP_SLOT +[0-9a-f]+ ([^@ ]+)")
      list(APPEND names ${CMAKE_MATCH_1})
    else()
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(${data} ${count} PARENT_SCOPE)
  set(${functions} "${names}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
string(ASCII 176 161 10 question) # B0A1 and a line end
file(WRITE "${WORK_DIR}/question" "${question}")

# The 29 Hanja of B0A1, CAA1 to CABD, as hexadecimal digits; then the prompt and the echo.
set(ga_hanja "")
foreach(trail RANGE 161 189)
  math(EXPR trail_hex "${trail}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${trail_hex}" 2 2 trail_hex)
  string(APPEND ga_hanja "ca${trail_hex}")
endforeach()
string(TOLOWER "${ga_hanja}" ga_hanja)
set(dialogue "4b5320bfcfbcbac7fc20c7d1b1db203d20b0a1203a20${ga_hanja}0a")
# The list, then "4888", then 이 국제연합.
set(read_back "${ga_hanja}0a343838380aec9db420eab5adeca09cec97b0ed95a90a")

set(compilers "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
              "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
foreach(kind static shared)
  set(dir "${WORK_DIR}/${kind}")
  set(prefix "${dir}/prefix")
  if(kind STREQUAL "shared")
    set(shared ON)
    set(library lib/libhanja.so.1)
    set(without_tests -DHANJA_BUILD_TESTING=OFF)
  else()
    set(shared OFF)
    set(library lib/libhanja.a)
    set(without_tests "")
  endif()

  run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${dir}/build" --preset ${kind} ${compilers}
      ${without_tests} "-DCMAKE_INSTALL_PREFIX=${prefix}" -DCMAKE_INSTALL_LIBDIR=lib)
  run(${CMAKE_COMMAND} --build "${dir}/build")
  run(${CMAKE_COMMAND} --install "${dir}/build")
  foreach(installed bin/hanja share/man/man1/hanja.1 share/man/man3/lookup_hanja.3
          share/man/man3/hanja_text.3
          include/hanja/hanja.h ${library} lib/cmake/hanja/hanjaConfig.cmake
          lib/pkgconfig/hanja.pc)
    if(NOT EXISTS "${prefix}/${installed}")
      message(FATAL_ERROR "${kind}: ${installed} was not installed")
    endif()
  endforeach()

  # Each function's page is the library's page, read from any folder.
  foreach(function lookup_hanja_utf8 lookup_reading lookup_readings lookup_readings_utf8
          lookup_hanja_wide_utf8 lookup_readings_wide_utf8
          hanja_text_begin hanja_text_begin_with hanja_text_convert hanja_text_end
          hanja_dictionary_add hanja_dictionary_ready hanja_dictionary_twice
          hanja_text_looks_like_utf8)
    set(page "${prefix}/share/man/man3/${function}.3")
    if(NOT IS_SYMLINK "${page}")
      message(FATAL_ERROR "${kind}: ${function}(3) was not installed as a link")
    endif()
    run(${CMAKE_COMMAND} -E chdir / ${GROFF} -man -Tutf8 "${page}")
    if(NOT out MATCHES "${function}")
      message(FATAL_ERROR "${kind}: ${function}(3) does not render the page of it:\n${out}")
    endif()
  endforeach()

  # The Python module, where the build found Python's headers, is installed with its type stub
  # where the interpreter finds modules under the prefix, and reads from there.
  file(STRINGS "${dir}/build/CMakeCache.txt" python_settings
    REGEX "^HANJA_PYTHON_(INSTALL_DIR|INTERPRETER):")
  set(module_directory "")
  foreach(setting IN LISTS python_settings)
    if(setting MATCHES "^HANJA_PYTHON_INSTALL_DIR:[A-Z]+=(.*)$")
      set(module_directory "${prefix}/${CMAKE_MATCH_1}")
    elseif(setting MATCHES "^HANJA_PYTHON_INTERPRETER:[A-Z]+=(.*)$")
      set(python "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(module_directory)
    file(GLOB module "${module_directory}/hanja.*.so")
    if(NOT module OR NOT EXISTS "${module_directory}/hanja.pyi")
      message(FATAL_ERROR "${kind}: the Python module was not installed in ${module_directory}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "PYTHONPATH=${module_directory}" ${python} -c
      "import hanja, sys; sys.stdout.write(hanja.read('\\u5927\\u97d3\\u6c11\\u570b'))"
      OUTPUT_VARIABLE read RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT read STREQUAL "대한민국")
      message(FATAL_ERROR "${kind}: the installed Python module failed (${status}): ${read}")
    endif()
  endif()

  # The installed program starts from its prefix as it is, whatever kind the library is.
  expect_output("${kind}: the installed hanja" "${dialogue}" "" "${prefix}/bin/hanja")
  if(NOT shared)
    execute_process(COMMAND ${READELF} --program-headers --dynamic "${prefix}/bin/hanja"
      OUTPUT_VARIABLE headers)
    if(headers MATCHES "INTERP|\\(NEEDED\\)")
      message(FATAL_ERROR "the static preset's hanja needs shared libraries:\n${headers}")
    endif()
  else()
    # Neither the program nor the library uses the C++ runtime, which would cost every start
    # the loading and the relocating of libstdc++.
    foreach(file "${prefix}/bin/hanja" "${prefix}/${library}")
      execute_process(COMMAND ${READELF} --dynamic "${file}" OUTPUT_VARIABLE dynamic)
      string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]+\\]" needed "${dynamic}")
      string(REGEX REPLACE "\\(NEEDED\\)[^[]*\\[([^]]+)\\]" "\\1" needed "${needed}")
      list(REMOVE_ITEM needed libc.so.6 libhanja.so.1)
      if(NOT needed STREQUAL "")
        message(FATAL_ERROR "${file} needs ${needed} besides the C library")
      endif()
    endforeach()
  endif()

  # Through the CMake package.
  run(${CMAKE_COMMAND} -S "${CONSUMER_SOURCE}" -B "${dir}/consumer" -G Ninja ${compilers}
      "-DCMAKE_PREFIX_PATH=${prefix}")
  run(${CMAKE_COMMAND} --build "${dir}/consumer")
  foreach(language c cxx)
    expect_output("${kind}: the CMake consumer in ${language}" "${read_back}" ""
                  "${dir}/consumer/read_back_${language}")
  endforeach()

  # Through pkg-config, as "cc read_back.c $(pkg-config --cflags --libs hanja)".
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${prefix}/lib/pkgconfig"
            ${PKG_CONFIG} --cflags --libs hanja
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(warnings -Wall -Wextra -Wpedantic -Werror)
  run(${C_COMPILER} -std=c99 ${warnings} "${CONSUMER_SOURCE}/read_back.c" ${flags}
      -o "${dir}/pkg_config_c")
  run(${CXX_COMPILER} -std=c++11 ${warnings} "${CONSUMER_SOURCE}/read_back.cpp" ${flags}
      -o "${dir}/pkg_config_cxx")
  foreach(language c cxx)
    expect_output("${kind}: the pkg-config consumer in ${language}" "${read_back}"
                  "LD_LIBRARY_PATH=${prefix}/lib" "${dir}/pkg_config_${language}")
  endforeach()

  # The examples of hanja_text(3), built as the page gives them: they convert a text, and a write
  # that fails shows in their status, on a text longer than their buffer as on a short one; the
  # second reads by a dictionary.
  file(READ "${prefix}/share/man/man3/hanja_text.3" page)
  set(examples "")
  while(TRUE)
    string(FIND "${page}" "\n.EX\n" from)
    string(FIND "${page}" "\n.EE\n" to)
    if(from EQUAL -1 OR to EQUAL -1)
      break()
    endif()
    math(EXPR from "${from} + 5")
    math(EXPR length "${to} - ${from}")
    string(SUBSTRING "${page}" ${from} ${length} example)
    string(REPLACE "\\e" "\\" example "${example}")
    list(LENGTH examples number)
    file(WRITE "${dir}/example_${number}.c" "${example}\n")
    list(APPEND examples example_${number})
    math(EXPR to "${to} + 5")
    string(SUBSTRING "${page}" ${to} -1 page)
  endwhile()
  if(NOT examples STREQUAL "example_0;example_1")
    message(FATAL_ERROR "${kind}: hanja_text(3) has not its two examples: ${examples}")
  endif()
  string(REPEAT "大韓民國의 憲法은 崔瑩 " 8000 long_text)
  string(REPEAT "대한민국의 헌법은 최형 " 8000 long_reading)
  string(REPEAT "대한민국의 헌법은 최영 " 8000 long_reading_with_names)
  file(WRITE "${dir}/long_text" "${long_text}")
  file(WRITE "${dir}/names" "# a name in which 瑩 reads 영, not 형\n崔瑩\t최영\n")
  foreach(example IN LISTS examples)
    run(${C_COMPILER} -std=c99 ${warnings} "${dir}/${example}.c" ${flags} -o "${dir}/${example}")
    set(arguments "")
    set(expected "${long_reading}")
    if(example STREQUAL "example_1")
      set(arguments "${dir}/names")
      set(expected "${long_reading_with_names}")
    endif()
    foreach(output "${dir}/example_output" /dev/full)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${prefix}/lib"
        "${dir}/${example}" ${arguments}
        INPUT_FILE "${dir}/long_text" OUTPUT_FILE "${output}" RESULT_VARIABLE status)
      if(output STREQUAL "/dev/full" AND status EQUAL 0)
        message(FATAL_ERROR "${kind}: the ${example} of hanja_text(3) exits 0 on a full device")
      elseif(NOT output STREQUAL "/dev/full")
        file(READ "${output}" written)
        if(NOT status EQUAL 0 OR NOT written STREQUAL expected)
          message(FATAL_ERROR "${kind}: the ${example} of hanja_text(3) failed (${status})")
        endif()
      endif()
    endforeach()
  endforeach()

  # The library shows nothing but its functions, and keeps all else under its own name.
  if(shared)
    execute_process(COMMAND ${NM} --dynamic --defined-only "${prefix}/${library}"
      OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  else()
    execute_process(COMMAND ${NM} --extern-only --defined-only "${prefix}/${library}"
      OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  endif()
  string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" symbols "${symbols}")
  set(functions "")
  foreach(symbol IN LISTS symbols)
    string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" name "${symbol}")
    if(name MATCHES "^(lookup_|hanja_text_|hanja_dictionary_)")
      list(APPEND functions ${name})
    elseif(shared OR NOT name MATCHES "^_ZN5hanja")
      message(FATAL_ERROR "${kind}: the library shows ${name}")
    endif()
  endforeach()
  list(SORT functions)
  list(REMOVE_DUPLICATES functions)
  if(NOT functions STREQUAL "hanja_dictionary_add;hanja_dictionary_ready;hanja_dictionary_twice;hanja_text_begin;hanja_text_begin_with;hanja_text_convert;hanja_text_end;hanja_text_looks_like_utf8;lookup_hanja;lookup_hanja_utf8;lookup_hanja_wide_utf8;lookup_reading;lookup_readings;lookup_readings_utf8;lookup_readings_wide_utf8")
    message(FATAL_ERROR "${kind}: the library's functions are ${functions}")
  endif()

  if(shared)
    # Consumers load the library by its SONAME, which carries the major version.
    execute_process(COMMAND ${READELF} --dynamic "${dir}/pkg_config_c" OUTPUT_VARIABLE dynamic)
    if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[libhanja\\.so\\.1\\]")
      message(FATAL_ERROR "the consumer does not need libhanja.so.1:\n${dynamic}")
    endif()
    # The table leaves the loader nothing to patch: the library has no relocations of data
    # beyond those of a shared library with nothing in it, and binds none of its own functions,
    # only the C library's that copy, set and find bytes.
    relocations_of("${prefix}/${library}" table functions)
    relocations_of("${dir}/consumer/libnothing.so" nothing nothing_functions)
    if(NOT table EQUAL nothing)
      message(FATAL_ERROR "libhanja.so.1 has ${table} relocations of data, an empty library ${nothing}")
    endif()
    list(REMOVE_ITEM functions memcpy memmove memset memchr)
    if(NOT functions STREQUAL "")
      message(FATAL_ERROR "libhanja.so.1 binds ${functions} at its start")
    endif()
  endif()
endforeach()
