# The one-way arrows between the folders, as the includes show them: ui uses
# device and dsp, device uses dsp, and board uses none of them. Inside ui,
# each room may include only the rooms its row below names; a room without
# a row may include none. A file that includes a folder or a room its own may
# not use fails the check, and so does a table whose rows close a circle.
# Usage: cmake -DSOURCE_DIR=<tree> -P check_arrows.cmake
cmake_minimum_required(VERSION 3.25)

set(Uses_dsp dsp)
set(Uses_device device dsp)
set(Uses_ui ui device dsp)
set(Uses_board board)
set(Folders dsp device ui board)

# The rooms of ui/, from the leaves up: what each may include besides itself.
set(Room_widgets "")
set(Room_files widgets)
set(Room_line widgets)
set(Room_port_dialog boards files line widgets)
set(Room_tuning files widgets)
set(Room_boards files tuning widgets)
set(Room_presets boards files line tuning widgets)
set(Room_response files presets tuning widgets)
set(Room_handover files presets)
set(Room_measure files presets response tuning)
set(Room_main_window boards files handover line measure port_dialog presets response tuning widgets)
set(Room_app boards files handover line main_window measure port_dialog presets response tuning
    widgets)
set(Rooms widgets files line port_dialog tuning boards presets response handover measure
    main_window app)

# A room's rows, followed through: a room reached again closes a circle.
function(refuse_circles Room Path)
  foreach(Next IN LISTS Room_${Room})
    if(Next IN_LIST Path)
      list(JOIN Path " -> " Text)
      message(FATAL_ERROR "the rooms' table closes a circle: ${Text} -> ${Next}")
    endif()
    refuse_circles(${Next} "${Path};${Next}")
  endforeach()
endfunction()
foreach(Room IN LISTS Rooms)
  refuse_circles(${Room} ${Room})
endforeach()

# ui/ROOM/... including "ui/OTHER/...": allowed by ROOM's row. Files directly
# in ui/ and includes of ui/ itself belong to no room and are not checked.
function(ui_room_allows Name Include Out)
  string(REGEX MATCH "^ui/([^/]+)/" Own "${Name}")
  set(Own "${CMAKE_MATCH_1}")
  string(REGEX MATCH "\"ui/([^/\"]+)/" Other "${Include}")
  set(Other "${CMAKE_MATCH_1}")
  set(Allowed TRUE)
  if(Own AND Other AND NOT Own STREQUAL Other)
    if(NOT Own IN_LIST Rooms OR NOT Other IN_LIST Room_${Own})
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
  message(FATAL_ERROR "includes against the arrows (ui -> device -> dsp, board apart; "
                      "ui's rooms as cmake/check_arrows.cmake lists them):\n  ${Text}")
endif()
