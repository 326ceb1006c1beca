# cmake -DHOST_DIR=<host folder> -DORDER=<families, lowest first> -P CheckHostLayers.cmake
#
# Fails, naming each file and include, when a source of a host family includes a header of a
# family that stands above it in ORDER (or of a folder ORDER does not place). A family is the
# first folder under HOST_DIR, except that the folders of a family's sub-family ("ui/blocks")
# are one of their own.
cmake_minimum_required(VERSION 3.25)

if(NOT HOST_DIR OR NOT ORDER)
  message(FATAL_ERROR "CheckHostLayers: HOST_DIR and ORDER are required")
endif()
string(REPLACE "," ";" order "${ORDER}")

# The family of a path relative to HOST_DIR: the longest entry of ORDER that is a folder prefix.
function(family_of path out)
  set(best "")
  foreach(family IN LISTS order)
    string(LENGTH "${family}" n)
    string(LENGTH "${best}" bestN)
    if(n GREATER bestN)
      string(FIND "${path}/" "${family}/" at)
      if(at EQUAL 0)
        set(best "${family}")
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Each fault is reported as it is found; the count decides the outcome.
set(faults 0)
macro(fault text)
  message(SEND_ERROR "${text}")
  math(EXPR faults "${faults} + 1")
endmacro()

# Every source and header form a family may hold, and an include in either form: a quoted one
# must name a host family, an angle-bracketed one is the host's only when its folder is a family
# (<vector>, <sys/types.h> are not).
file(GLOB_RECURSE sources RELATIVE "${HOST_DIR}" "${HOST_DIR}/*.hpp" "${HOST_DIR}/*.cpp" "${HOST_DIR}/*.h"
     "${HOST_DIR}/*.hh" "${HOST_DIR}/*.cc" "${HOST_DIR}/*.inl" "${HOST_DIR}/*.ipp")
list(SORT sources)
set(include_pattern "^[ \t]*#[ \t]*include[ \t]*(\"[^\"]+/[^\"]+\"|<[^>]+/[^>]+>)")
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  family_of("${folder}" family)
  if(family STREQUAL "")
    fault("${source}: folder '${folder}' is not placed in the host's family order")
    continue()
  endif()
  list(FIND order "${family}" rank)
  file(STRINGS "${HOST_DIR}/${source}" lines REGEX "${include_pattern}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "${include_pattern}.*$" "\\1" spelled "${line}")
    string(REGEX REPLACE "^[\"<](.*)[\">]$" "\\1" included "${spelled}")
    get_filename_component(includedFolder "${included}" DIRECTORY)
    family_of("${includedFolder}" target)
    list(FIND order "${target}" targetRank)
    if(target STREQUAL "")
      string(SUBSTRING "${spelled}" 0 1 opening)
      if(opening STREQUAL "\"")
        fault("${source}: #include ${spelled} names no host family")
      endif()
    elseif(targetRank GREATER rank)
      fault("${source}: #include ${spelled}: family ${family} includes ${target}, which stands above it")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the host's family order")
endif()
message(STATUS "${count} host sources include downward only")
