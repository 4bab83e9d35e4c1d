# SPDX-License-Identifier: MIT
# The layering check held to its rules on system code: each case plants one
# file in an empty tree, runs the check on it and expects it to fail naming
# that file, or to pass.
# Usage: cmake -DCHECK=<check_layering.cmake> -DSCRATCH=<a folder> -P check_rules.cmake
cmake_minimum_required(VERSION 3.16)

# what | the planted file | its one line | the fault's words, or "passes"
set(cases
  "a system asked in app/|app/start.cpp|#ifdef _WIN32|app/start.cpp asks which system"
  "a system asked in a file named for one|platform/window_x11.cpp|#if defined(__linux__) && 1|platform/window_x11.cpp asks which system"
  "the X build asked in an #elif|platform/graphics.cpp|#elif ALLEGRO_WITH_XWINDOWS|platform/graphics.cpp asks which system"
  "a system asked in #ifndef|board/cells.h|#ifndef __APPLE__|board/cells.h asks which system"
  "the library's version guard|platform/window_x11.cpp|#if ALLEGRO_VERSION == 4 && ALLEGRO_SUB_VERSION == 4|passes"
  "a name that only contains a system macro|platform/graphics.cpp|#if KESMORA_WIN32_LOOK|passes"
  "a system header in a shared platform file|platform/paths.cpp|#include <unistd.h>|platform/paths.cpp includes the system's unistd.h"
  "a system header in a null file|platform/paths_null.cpp|#include <sys/stat.h>|platform/paths_null.cpp includes the system's sys/stat.h"
  "an X header above platform/|screens/title.cpp|#include <X11/Xlib.h>|screens/title.cpp includes the system's X11/Xlib.h"
  "a system header in a POSIX file|platform/paths_posix.cpp|#include <unistd.h>|passes"
  "an X header in an X11 header|platform/x_calls_x11.h|#include <X11/Xlib.h>|passes"
  "the sound library's header|platform/sound_library.h|#include <AL/alc.h>|passes")

set(failed)
foreach(c ${cases})
  string(REPLACE "|" ";" fields "${c}")
  list(GET fields 0 what)
  list(GET fields 1 planted)
  list(GET fields 2 line)
  list(GET fields 3 expected)
  set(tree ${SCRATCH}/tree)
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${planted} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "passes")
    if(NOT result EQUAL 0)
      list(APPEND failed "${what}: refused\n${out}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failed "${what}: let through")
  else()
    string(FIND "${out}" "${expected}" at)
    if(at LESS 0)
      list(APPEND failed "${what}: refused without \"${expected}\"\n${out}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH}/tree)

if(failed)
  list(JOIN failed "\n  " listed)
  message(FATAL_ERROR "The layering check broke its rules:\n  ${listed}")
endif()
list(LENGTH cases count)
message(STATUS "${count} planted trees judged as the rules say")
