# The one-way arrows between the folders, as the includes show them: ui uses
# device and dsp, device uses dsp, and board uses none of them. A file that
# includes a folder its own may not use fails the check.
# Usage: cmake -DSOURCE_DIR=<tree> -P check_arrows.cmake
cmake_minimum_required(VERSION 3.25)

set(Uses_dsp dsp)
set(Uses_device device dsp)
set(Uses_ui ui device dsp)
set(Uses_board board)
set(Folders dsp device ui board)

set(Crossings "")
foreach(Folder IN LISTS Folders)
  file(GLOB_RECURSE Sources "${SOURCE_DIR}/${Folder}/*.h" "${SOURCE_DIR}/${Folder}/*.cpp")
  foreach(Source IN LISTS Sources)
    file(STRINGS "${Source}" Includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
    foreach(Include IN LISTS Includes)
      string(REGEX REPLACE "^[^\"]*\"([^/\"]+)/.*$" "\\1" Used "${Include}")
      if(Used IN_LIST Folders AND NOT Used IN_LIST Uses_${Folder})
        file(RELATIVE_PATH Name "${SOURCE_DIR}" "${Source}")
        list(APPEND Crossings "${Name}: ${Include}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(Crossings)
  list(JOIN Crossings "\n  " Text)
  message(FATAL_ERROR "includes against the arrows (ui -> device -> dsp, board apart):\n  ${Text}")
endif()
