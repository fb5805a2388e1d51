# The one-way arrows between the folders, as the includes show them: ui uses
# device and dsp, device uses dsp, and board uses none of them. Inside ui,
# widgets/ uses no other part of ui, and no part uses app/, the program start.
# A file that includes a folder its own may not use fails the check.
# Usage: cmake -DSOURCE_DIR=<tree> -P check_arrows.cmake
cmake_minimum_required(VERSION 3.25)

set(Uses_dsp dsp)
set(Uses_device device dsp)
set(Uses_ui ui device dsp)
set(Uses_board board)
set(Folders dsp device ui board)

# ui/ROOM/... including "ui/OTHER/...": widgets/ stays a leaf, app/ the top.
function(ui_room_allows Name Include Out)
  string(REGEX MATCH "^ui/([^/]+)/" Own "${Name}")
  set(Own "${CMAKE_MATCH_1}")
  string(REGEX MATCH "\"ui/([^/\"]+)/" Other "${Include}")
  set(Other "${CMAKE_MATCH_1}")
  set(Allowed TRUE)
  if(Own AND Other AND NOT Own STREQUAL Other)
    if(Own STREQUAL "widgets" OR Other STREQUAL "app")
      set(Allowed FALSE)
    endif()
  endif()
  set(${Out} ${Allowed} PARENT_SCOPE)
endfunction()

set(Crossings "")
foreach(Folder IN LISTS Folders)
  file(GLOB_RECURSE Sources "${SOURCE_DIR}/${Folder}/*.h" "${SOURCE_DIR}/${Folder}/*.cpp")
  foreach(Source IN LISTS Sources)
    file(STRINGS "${Source}" Includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
    foreach(Include IN LISTS Includes)
      string(REGEX REPLACE "^[^\"]*\"([^/\"]+)/.*$" "\\1" Used "${Include}")
      file(RELATIVE_PATH Name "${SOURCE_DIR}" "${Source}")
      if(Used IN_LIST Folders AND NOT Used IN_LIST Uses_${Folder})
        list(APPEND Crossings "${Name}: ${Include}")
      elseif(Folder STREQUAL "ui" AND Used STREQUAL "ui")
        ui_room_allows("${Name}" "${Include}" Allowed)
        if(NOT Allowed)
          list(APPEND Crossings "${Name}: ${Include}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(Crossings)
  list(JOIN Crossings "\n  " Text)
  message(FATAL_ERROR "includes against the arrows (ui -> device -> dsp, board apart):\n  ${Text}")
endif()
