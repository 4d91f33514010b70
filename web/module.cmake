# Builds the page's WebAssembly module: each source of the library, as its target lists them, and
# the page's glue, compiled by the WebAssembly clang and linked as a reactor; and a depfile that
# names every file those compiles read, so that a change to any of them builds the module again.
#
# usage: cmake -DSETTINGS=FILE -DOUTPUT=MODULE -DOBJECTS=DIR -DDEPFILE=FILE -P module.cmake
# SETTINGS sets CLANG, SOURCES (relative to SOURCE_DIR, or absolute), INCLUDES, DEFINITIONS,
# STANDARD, GLUE, COMPILE_FLAGS and LINK_FLAGS.
cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})

set(flags ${COMPILE_FLAGS} -std=c++${STANDARD})
foreach(include IN LISTS INCLUDES)
  list(APPEND flags -I${include})
endforeach()
foreach(definition IN LISTS DEFINITIONS)
  list(APPEND flags -D${definition})
endforeach()

# The library's sources, the headers that a target may list left out, then the glue, which sees
# the library as any caller does: through hanja.h alone, without the library's definitions.
set(sources)
foreach(source IN LISTS SOURCES)
  if(source MATCHES "\\.(c|cc|cpp|cxx)$")
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${SOURCE_DIR} NORMALIZE)
    list(APPEND sources ${source})
  endif()
endforeach()

file(REMOVE_RECURSE ${OBJECTS})
file(MAKE_DIRECTORY ${OBJECTS})
set(compiles)
set(objects)
set(number 0)
foreach(source IN LISTS sources GLUE)
  # Numbered, so that two sources of one name in two folders do not meet.
  math(EXPR number "${number} + 1")
  get_filename_component(name ${source} NAME_WE)
  set(object ${OBJECTS}/${number}_${name}.o)
  if(source STREQUAL GLUE)
    set(source_flags ${COMPILE_FLAGS} -std=c++${STANDARD})
    foreach(include IN LISTS INCLUDES)
      if(EXISTS ${include}/hanja/hanja.h)
        list(APPEND source_flags -I${include})
      endif()
    endforeach()
  else()
    set(source_flags ${flags})
  endif()
  list(APPEND compiles COMMAND ${CLANG} ${source_flags} -MD -MF ${object}.d -c ${source} -o ${object})
  list(APPEND objects ${object})
endforeach()

# execute_process runs its commands side by side, as a pipeline: the compiles are independent, and
# none reads its input or writes its output, so the pipe between them carries nothing.
execute_process(${compiles} RESULTS_VARIABLE results)
foreach(result IN LISTS results)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "A compile of the page's module failed")
  endif()
endforeach()
execute_process(COMMAND ${CLANG} ${LINK_FLAGS} ${objects} -o ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The link of the page's module failed")
endif()

# One rule for the module, of every prerequisite of every compile, as clang wrote them (escapes
# and all), less each object's name.
set(prerequisites)
foreach(object IN LISTS objects)
  file(READ ${object}.d rule)
  string(REGEX REPLACE "^[^:]*:[ ]*" "" rule "${rule}")
  string(STRIP "${rule}" rule)
  list(APPEND prerequisites "${rule}")
endforeach()
list(JOIN prerequisites " \\\n  " prerequisites)
file(WRITE ${DEPFILE} "${OUTPUT}: ${prerequisites}\n")
