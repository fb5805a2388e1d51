# The build's arrows check: clean on this tree, and failing, with the file
# named, on a tree where any one include goes against an arrow.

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

# file | include | whether the arrows allow it
set(Cases
  "device/a.cpp|ui/main_window/tonvale_main.h|no"
  "dsp/a.h|device/simple232.h|no"
  "board/app/a.cpp|dsp/coeffs.h|no"
  "board/decoder/a.cpp|device/line_tracker.h|no"
  "ui/a.cpp|board/decoder/board.h|no"
  "ui/a.cpp|device/simple232.h|yes"
  "ui/widgets/a.cpp|ui/main_window/tonvale_main.h|no"
  "ui/presets/a.cpp|ui/app/command_line.h|no"
  "ui/app/a.cpp|ui/presets/preset_file.h|yes"
  "ui/main_window/a.cpp|ui/widgets/keyboard.h|yes"
  "device/platform/a.cpp|dsp/coeffs.h|yes")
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
