# Fails when a fuzz target's source under tests/fuzz/ (a file with a fuzzer entry point) is not
# in the list of targets that tests/fuzz/CMakeLists.txt builds: such a target is never built,
# never run on its seeds and never fuzzed, and drifts away from the framework unnoticed.
#
# Run: cmake -DSOURCE_DIR=<tree> -P fuzz_targets_listed.cmake

cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(READ ${SOURCE_DIR}/tests/fuzz/CMakeLists.txt lists)
if(NOT lists MATCHES "set\\(KORVANE_FUZZ_TARGETS([^)]*)\\)")
  message(FATAL_ERROR "tests/fuzz/CMakeLists.txt sets no KORVANE_FUZZ_TARGETS")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" listed "${CMAKE_MATCH_1}")

file(GLOB sources ${SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
set(unlisted "")
foreach(source ${sources})
  file(STRINGS ${source} entry REGEX "FUZZ_TARGET_ENTRY|LLVMFuzzerTestOneInput")
  if(NOT entry)
    continue()
  endif()
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" target ${name})
  if(NOT target IN_LIST listed)
    list(APPEND unlisted ${name}.cpp)
  endif()
endforeach()

if(unlisted)
  list(JOIN unlisted "\n  " shown)
  message(FATAL_ERROR "fuzz targets not in KORVANE_FUZZ_TARGETS:\n  ${shown}")
endif()
