# What an installed Tonvale consists of, checked under Root (a prefix, or
# usr/ of an unpacked package).

function(CheckInstalledTree Root)
  foreach(File bin/tonvale bin/tonvale-board share/applications/tonvale.desktop
               share/icons/hicolor/scalable/apps/tonvale.svg
               share/icons/hicolor/256x256/apps/tonvale.png
               share/metainfo/org.tonvale.Tonvale.metainfo.xml)
    if(NOT EXISTS "${Root}/${File}")
      message(FATAL_ERROR "not installed: ${File}")
    endif()
  endforeach()

  file(STRINGS "${Root}/share/applications/tonvale.desktop" Entry)
  foreach(Line "[Desktop Entry]" "Type=Application" "Name=Tonvale" "Exec=tonvale" "Icon=tonvale")
    if(NOT Line IN_LIST Entry)
      message(FATAL_ERROR "tonvale.desktop lacks the line ${Line}")
    endif()
  endforeach()

  # Stripped: no symbol table left in either program.
  find_program(READELF readelf)
  if(READELF)
    foreach(Program tonvale tonvale-board)
      execute_process(COMMAND "${READELF}" -S "${Root}/bin/${Program}" OUTPUT_VARIABLE Sections)
      if(Sections MATCHES "\\.symtab")
        message(FATAL_ERROR "bin/${Program} is not stripped")
      endif()
    endforeach()
  endif()

  # The installed programs answer --version without a display.
  foreach(Program tonvale tonvale-board)
    execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
                            "${Root}/bin/${Program}" --version
                    RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
    if(NOT Result EQUAL 0 OR NOT Output MATCHES "^${Program} [0-9]+\\.[0-9]+\\.[0-9]+\n$")
      message(FATAL_ERROR "${Program} --version gave ${Result}: ${Output}")
    endif()
  endforeach()

  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${Root}/share/applications/tonvale.desktop"
                    RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
    if(NOT Result EQUAL 0 OR NOT Output STREQUAL "")
      message(FATAL_ERROR "desktop-file-validate: ${Output}")
    endif()
  else()
    message(STATUS "desktop-file-validate not installed; entry not validated")
  endif()
  find_program(APPSTREAMCLI appstreamcli)
  if(APPSTREAMCLI)
    execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --explain
                            "${Root}/share/metainfo/org.tonvale.Tonvale.metainfo.xml"
                    RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
    if(NOT Result EQUAL 0)
      message(FATAL_ERROR "appstreamcli validate: ${Output}")
    endif()
  else()
    message(STATUS "appstreamcli not installed; metainfo not validated")
  endif()
endfunction()
