# SPDX-License-Identifier: MIT
# The game's includes flow one way, app/ -> screens/ -> board/ -> resources/
# -> platform/: a folder may include from those after it, never from one
# before. Only platform/ files named for a system (window_x11.cpp,
# paths_posix.cpp, ...) include the operating system's or the X server's
# headers; no file asks in #if which system it is built for, as the build
# picks the files instead; and no two modules (a .h with its .cpp) include
# each other. Prints every fault found and fails on any.
# Usage: cmake -DSOURCE_DIR=<the source tree> -P check_layering.cmake
cmake_minimum_required(VERSION 3.16)

set(layers app screens board resources platform)
# The system's and the X server's own headers, C and C++ names alike.
set(system_headers
  "unistd\\.h" "fcntl\\.h" "sys/.*" "X11/.*" "xalleg\\.h" "winalleg\\.h" "windows\\.h"
  "signal\\.h" "csignal" "dirent\\.h" "pwd\\.h" "grp\\.h" "dlfcn\\.h" "pthread\\.h"
  "poll\\.h" "termios\\.h" "spawn\\.h" "libgen\\.h" "netdb\\.h" "arpa/.*" "netinet/.*"
  "linux/.*" "alsa/.*" "io\\.h" "direct\\.h")
list(JOIN system_headers "|" system_pattern)
# The files written for one system, which alone may include its headers.
set(system_file_pattern "^platform/[^/]*_(x11|posix|linux|windows)\\.(cpp|h)$")
# The macros that tell one system from another. A guard on a library's
# version (ALLEGRO_VERSION) is no such macro.
set(system_macros _WIN32 _WIN64 __linux__ __unix__ __APPLE__ __MINGW32__ _MSC_VER
  ALLEGRO_WITH_XWINDOWS ALLEGRO_WINDOWS ALLEGRO_UNIX ALLEGRO_LINUX ALLEGRO_MACOSX)
list(JOIN system_macros "|" system_macro_pattern)
set(system_macro_pattern "(^|[^A-Za-z0-9_])(${system_macro_pattern})([^A-Za-z0-9_]|$)")

set(faults)
set(modules)
foreach(layer ${layers})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  list(SORT files)
  list(FIND layers ${layer} rank)
  foreach(file ${files})
    string(REGEX REPLACE "\\.(h|cpp)$" "" module ${file})
    list(APPEND modules ${module})
    file(STRINGS ${SOURCE_DIR}/${file} conditions REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|elifdef|elifndef)[^A-Za-z0-9_]")
    foreach(line ${conditions})
      if(line MATCHES "${system_macro_pattern}")
        list(APPEND faults "${file} asks which system it is on: ${line}")
      endif()
    endforeach()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" found "${line}")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "^(${system_pattern})$" AND NOT file MATCHES "${system_file_pattern}")
        list(APPEND faults "${file} includes the system's ${header}, outside a file named for a system")
      endif()
      string(REGEX MATCH "^([^/]+)/" found "${header}")
      list(FIND layers "${CMAKE_MATCH_1}" header_rank)
      if(header_rank LESS 0)
        continue()
      endif()
      if(header_rank LESS rank)
        list(APPEND faults "${file} includes ${header}, from ${CMAKE_MATCH_1}/ above ${layer}/")
      endif()
      string(REGEX REPLACE "\\.h$" "" used ${header})
      if(NOT used STREQUAL module)
        list(APPEND uses_${module} ${used})
      endif()
    endforeach()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES modules)
foreach(module ${modules})
  foreach(used ${uses_${module}})
    if(module STRLESS used AND module IN_LIST uses_${used})
      list(APPEND faults "${module} and ${used} include each other")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES faults)

if(faults)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "Includes against the layering:\n  ${listed}")
endif()
list(LENGTH modules count)
message(STATUS "${count} modules, includes flowing one way")
