# The build's arrows check: clean on this tree, failing, with the file named,
# on a tree where any one include goes against an arrow, and failing on a
# table of rooms that closes a circle.

cmake_minimum_required(VERSION 3.25)

function(check Tree Out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${Tree}
                          -P ${SOURCE_DIR}/cmake/check_arrows.cmake
                  RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
  set(${Out} "${Result};${Output}" PARENT_SCOPE)
endfunction()

check("${SOURCE_DIR}" Outcome)
list(GET Outcome 0 Result)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "this tree crosses an arrow:\n${Outcome}")
endif()

# file | include | whether the arrows allow it. Between ui's rooms, one row
# each that a room's row allows and one that it does not.
set(Cases
  "device/a.cpp|ui/main_window/tonvale_main.h|no"
  "dsp/a.h|device/simple232.h|no"
  "board/app/a.cpp|dsp/coeffs.h|no"
  "board/decoder/a.cpp|device/line_tracker.h|no"
  "ui/a.cpp|board/decoder/board.h|no"
  "ui/a.cpp|device/simple232.h|yes"
  "device/platform/a.cpp|dsp/coeffs.h|yes"
  "ui/widgets/a.cpp|ui/widgets/keyboard.h|yes"
  "ui/widgets/a.cpp|ui/files/user_files.h|no"
  "ui/files/a.cpp|ui/widgets/shown_text.h|yes"
  "ui/files/a.cpp|ui/presets/preset_file.h|no"
  "ui/line/a.cpp|ui/widgets/desktop_window.h|yes"
  "ui/line/a.cpp|ui/main_window/tonvale_main.h|no"
  "ui/port_dialog/a.cpp|ui/files/user_settings.h|yes"
  "ui/port_dialog/a.cpp|ui/presets/preset_file.h|no"
  "ui/tuning/a.cpp|ui/widgets/keyboard.h|yes"
  "ui/tuning/a.cpp|ui/presets/preset_file.h|no"
  "ui/presets/a.cpp|ui/tuning/tuning_model.h|yes"
  "ui/presets/a.cpp|ui/line/line_status.h|yes"
  "ui/presets/a.cpp|ui/main_window/gain_scale.h|no"
  "ui/presets/a.cpp|ui/main_window/line_status.h|no"
  "ui/presets/a.cpp|ui/app/command_line.h|no"
  "ui/boards/a.cpp|ui/tuning/band_names.h|yes"
  "ui/boards/a.cpp|ui/presets/preset_file.h|no"
  "ui/presets/a.cpp|ui/boards/board_book.h|yes"
  "ui/response/a.cpp|ui/presets/fit_import.h|yes"
  "ui/response/a.cpp|ui/main_window/tonvale_main.h|no"
  "ui/handover/a.cpp|ui/presets/preset_file.h|yes"
  "ui/handover/a.cpp|ui/main_window/tonvale_main.h|no"
  "ui/measure/a.cpp|ui/presets/fit_source.h|yes"
  "ui/measure/a.cpp|ui/main_window/tonvale_main.h|no"
  "ui/main_window/a.cpp|ui/handover/hand_over_server.h|yes"
  "ui/main_window/a.cpp|ui/app/board_apply.h|no"
  "ui/app/a.cpp|ui/presets/preset_file.h|yes"
  "ui/app/a.cpp|ui/main_window/tonvale_main.h|yes"
  "ui/newroom/a.cpp|ui/widgets/keyboard.h|no")
foreach(Case IN LISTS Cases)
  string(REPLACE "|" ";" Fields "${Case}")
  list(GET Fields 0 File)
  list(GET Fields 1 Include)
  list(GET Fields 2 Allowed)
  file(REMOVE_RECURSE "${SCRATCH}")
  file(WRITE "${SCRATCH}/${File}" "#include \"${Include}\"\n")
  check("${SCRATCH}" Outcome)
  list(GET Outcome 0 Result)
  if(Allowed AND NOT Result EQUAL 0)
    message(FATAL_ERROR "${File} may include ${Include}, but the check refused it")
  elseif(NOT Allowed AND (Result EQUAL 0 OR NOT Outcome MATCHES "${File}"))
    message(FATAL_ERROR "${File} including ${Include} passed the check:\n${Outcome}")
  endif()
endforeach()

# A table that closes a circle (tuning -> presets -> tuning) fails even when
# no file uses it.
file(READ "${SOURCE_DIR}/cmake/check_arrows.cmake" Check)
string(REPLACE "set(Room_tuning files widgets)" "set(Room_tuning files presets widgets)"
               Circled "${Check}")
if(Circled STREQUAL Check)
  message(FATAL_ERROR "the tuning's row in cmake/check_arrows.cmake is not the one this test edits")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/check_arrows.cmake" "${Circled}")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SCRATCH} -P ${SCRATCH}/check_arrows.cmake
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
if(Result EQUAL 0 OR NOT Output MATCHES "closes a circle: [^\n]*tuning")
  message(FATAL_ERROR "a table with a circle passed the check:\n${Output}")
endif()
