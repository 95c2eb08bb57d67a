# Fails when a C++ source of the tree is not laid out as .clang-format says: clang-format runs
# over every *.cpp and *.h that git tracks (in a tree that is no git checkout, every one below
# the source folders) and must find nothing to change. The tree is laid out by clang-format 14,
# the version Debian 12 ships; another version may lay some lines out otherwise.
#
# Run: cmake -DSOURCE_DIR=<tree> -DCLANG_FORMAT=<program> -P formatted.cmake

cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is missing: setup.sh installs it")
endif()
if(NOT EXISTS ${SOURCE_DIR}/.clang-format)
  message(FATAL_ERROR "${SOURCE_DIR} has no .clang-format")
endif()

find_program(GIT git)
set(sources "")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-files -- "*.cpp" "*.h"
                  RESULT_VARIABLE listed OUTPUT_VARIABLE tracked ERROR_QUIET)
  if(listed EQUAL 0)
    string(REPLACE "\n" ";" tracked "${tracked}")
    foreach(file ${tracked})
      # A file deleted in the working tree but not yet from the index is no source any more.
      if(EXISTS ${SOURCE_DIR}/${file})
        list(APPEND sources ${file})
      endif()
    endforeach()
  endif()
endif()
if(NOT sources)
  set(folders app track formats loading windows export player dialogs tests bench tools)
  foreach(folder ${folders})
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
endif()
if(NOT sources)
  message(FATAL_ERROR "No C++ sources found below ${SOURCE_DIR}")
endif()
list(LENGTH sources count)

execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE result ERROR_VARIABLE findings OUTPUT_QUIET)
if(NOT result EQUAL 0)
  execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Each place is told in three lines (where, the line, a caret); a few thousand characters of
  # them say enough.
  string(REGEX MATCHALL "[^\n]+: error: [^\n]*" places "${findings}")
  list(LENGTH places found)
  string(LENGTH "${findings}" length)
  if(length GREATER 6000)
    string(SUBSTRING "${findings}" 0 6000 findings)
    string(APPEND findings "\n...")
  endif()
  message(FATAL_ERROR "${version}: places not laid out as .clang-format says (clang-format -i <file> "
                      "mends them): ${found}\n${findings}")
endif()
message(STATUS "All ${count} C++ sources are laid out as .clang-format says.")
