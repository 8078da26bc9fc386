# make test compiles the code three times (Release and the two sanitizer builds) on two cores.
# The libraries and test executables compile their files in batches (unity builds), so that the
# headers and templates they share are compiled once per batch instead of once per file, and the
# unoptimised builds also read the headers nearly every file includes precompiled.
# -DVORLIX_UNITY=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON compiles every file on its own, as a
# check that each includes what it uses.
option(VORLIX_UNITY "Compile the files of each library and test executable in batches" ON)

# A linker that is several times faster than the default one for the large debug executables of
# the sanitizer builds.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VORLIX_HAVE_LLD)
if(VORLIX_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# GCC 12 forgets, for code read from a precompiled header, that it must not warn about the
# standard library, and then reports its known false -Warray-bounds errors at -O2; so only builds
# that do not optimise use precompiled headers.
set(VORLIX_PRECOMPILE OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(VORLIX_PRECOMPILE ON)
endif()

set(VORLIX_COMMON_HEADERS
  <algorithm> <array> <atomic> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <mutex>
  <optional> <string> <string_view> <thread> <utility> <vector> <fmt/printf.h>)
set(VORLIX_TEST_HEADERS ${VORLIX_COMMON_HEADERS} <gtest/gtest.h>)

# vorlix_precompile(<target> HEADERS <list variable> | REUSE_FROM <target>)
# Either compiles the headers listed in the variable for the target, or uses those of another
# target compiled with the same options (GCC refuses a header built with others: -Winvalid-pch).
function(vorlix_precompile target how what)
  if(NOT VORLIX_PRECOMPILE)
    return()
  endif()
  if(how STREQUAL "HEADERS")
    target_precompile_headers(${target} PRIVATE ${${what}})
  else()
    target_precompile_headers(${target} REUSE_FROM ${what})
  endif()
endfunction()

# vorlix_unity(<target> [ALONE <file name>...])
# Compiles the target's files in batches. A file named after ALONE is compiled on its own: it
# defines a name in its anonymous namespace that another file of the target defines too, or a
# class with a member of such a type, which GCC accepts only in the file it compiles.
function(vorlix_unity target)
  cmake_parse_arguments(ARG "" "" "ALONE" ${ARGN})
  if(NOT VORLIX_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  get_target_property(sources ${target} SOURCES)
  foreach(name ${ARG_ALONE})
    set(found)
    foreach(source ${sources})
      get_filename_component(source_name ${source} NAME)
      if(source_name STREQUAL name)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        set(found ON)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "vorlix_unity(${target}): no source file ${name}")
    endif()
  endforeach()
endfunction()
