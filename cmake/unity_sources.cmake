# Unity sources: a target's many small files compiled as a few combined units, so that the
# Eigen, standard and test headers they share are parsed once per unit instead of once per file.
#
# CMake's own unity build names every file by its absolute path, which ties each unit to one
# checkout: a compiler cache could never serve a second checkout from the first. These units
# name each file by its path in the source tree instead, found through the source tree on the
# include path (every target has it), and a cache with the checkout as its base folder then sees
# the same unit in every checkout.
#
# A unit never spans two targets, that is two folders, so that names internal to one folder's
# files never meet another folder's; within a folder such names are kept distinct.

set(TAV_UNITY_FILES 12 CACHE STRING "Source files combined into one compiled unit")

# tav_unity_sources(<out_var> <unit_prefix> <source>...): the sources to compile in place of the
# given ones: the units when TAV_UNITY is on, the files themselves otherwise. A unit's file is
# rewritten only when its text changes, so that a new configure run recompiles nothing.
function(tav_unity_sources out_var prefix)
  set(sources ${ARGN})
  if(NOT TAV_UNITY)
    set(${out_var} ${sources} PARENT_SCOPE)
    return()
  endif()
  list(SORT sources)
  set(units)
  set(text "")
  set(count 0)
  set(index 0)
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL TAV_UNITY_FILES)
      tav_write_unit(${prefix} ${index} "${text}" unit)
      list(APPEND units ${unit})
      set(text "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    tav_write_unit(${prefix} ${index} "${text}" unit)
    list(APPEND units ${unit})
  endif()
  # The files stay in the target's sources for editors, compiled only through their units.
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  set(${out_var} ${units} ${sources} PARENT_SCOPE)
endfunction()

function(tav_write_unit prefix index text out_var)
  set(unit ${CMAKE_BINARY_DIR}/unity/${prefix}_${index}.cpp)
  set(old "")
  if(EXISTS ${unit})
    file(READ ${unit} old)
  endif()
  set(text "// Generated: the files of one unit of the build, by their path in the source tree.\n${text}")
  if(NOT old STREQUAL text)
    file(WRITE ${unit} "${text}")
  endif()
  set(${out_var} ${unit} PARENT_SCOPE)
endfunction()
