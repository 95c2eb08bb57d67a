# Fails when a source file includes a header from a folder on a higher floor than its own, or
# when a family of formats includes from another family or the base of formats from a family.
# The floors, from the ground up (a folder may include from its own floor's folder and from
# every floor below it):
#   app  <  track  <  formats (with its family subfolders)  <  loading
#        <  windows, export  <  player  <  dialogs
# windows/ and export/ share a floor and include nothing of each other; the main window's ties
# between player/ and the floors next to it, listed below, are the only exception. Headers are
# included by their bare file name, so a name may exist only once in the tree; ui_<form>.h is
# the header of <form>.ui. Includes of headers that are not the program's own (Qt, the system)
# are not looked at.
# Each subfolder of formats/ is a family (boxes, gopro, text, ...): a family includes from the
# base of formats/ and the floors below, never from another family; what two families share
# lives in the base, and the base includes no family.
#
# Run: cmake -DSOURCE_DIR=<tree> -P include_floors.cmake

cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(floor_app 1)
set(floor_track 2)
set(floor_formats 3)
set(floor_loading 4)
set(floor_windows 5)
set(floor_export 5)
set(floor_player 6)
set(floor_dialogs 7)
set(folders app track formats loading windows export player dialogs)

# The main window's ties, the one exception: the companion windows reach the main window
# through its forwarders and these other entry points of player/, the export dialogs through its
# forwarders, and the main window opens the dialogs.
set(allowed_upward
  "windows>window_forwarders.h"
  "windows>window_sync.h"
  "windows>playlists.h"
  "windows>audio_events.h"
  "windows>time_offset.h"
  "export>window_forwarders.h"
  "player>about_dialog.h"
  "player>preferences_dialog.h"
  "player>shortcuts_dialog.h"
  "player>version_history_dialog.h"
)

# The family of a file under formats/: the subfolder it lies in, or "" for the base.
function(family_of path result)
  if(path MATCHES "^formats/([^/]+)/")
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

# Every header and form of the tree, by bare name.
set(problems "")
foreach(folder ${folders})
  file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.ui)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    if(name MATCHES "\\.ui$")
      string(REGEX REPLACE "\\.ui$" ".h" name "ui_${name}")
    endif()
    if(DEFINED folder_of_${name})
      string(APPEND problems "  ${header}: the name is also ${path_of_${name}}\n")
    endif()
    set(folder_of_${name} ${folder})
    set(path_of_${name} ${header})
  endforeach()
endforeach()

foreach(folder ${folders})
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    # Both spellings of an include reach the same header: "name.h" and <name.h>.
    file(STRINGS ${SOURCE_DIR}/${source} includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*(\"[^\"]+\"|<[^>]+>)")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" included "${line}")
      get_filename_component(name ${included} NAME)
      if(NOT DEFINED folder_of_${name})
        continue()
      endif()
      set(to ${folder_of_${name}})
      if(folder STREQUAL "formats" AND to STREQUAL "formats")
        family_of(${source} from_family)
        family_of(${path_of_${name}} to_family)
        if(NOT from_family STREQUAL "" AND NOT to_family STREQUAL "" AND NOT from_family STREQUAL to_family)
          string(APPEND problems "  ${source} includes ${path_of_${name}} (a family of formats/ may include only from its base, not from another family)\n")
        elseif(from_family STREQUAL "" AND NOT to_family STREQUAL "")
          string(APPEND problems "  ${source} includes ${path_of_${name}} (the base of formats/ includes no family)\n")
        endif()
        continue()
      endif()
      if(to STREQUAL folder OR floor_${to} LESS floor_${folder})
        continue()
      endif()
      if("${folder}>${name}" IN_LIST allowed_upward)
        continue()
      endif()
      string(APPEND problems "  ${source} includes ${path_of_${name}} (${folder}/ may include only from the floors below it)\n")
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that run up the floors, across the families of formats/ or from its base into a family:\n${problems}")
endif()
message(STATUS "Every include runs down the floors.")
