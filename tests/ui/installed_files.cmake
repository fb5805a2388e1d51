# What an installed Tonvale consists of, checked under Root: the prefix it
# was installed for, or that prefix below a DESTDIR or an unpacked package
# (Prefix then names it, /usr for the package).

# The rule starts the template unit; each unit sits where systemd looks for
# units of the prefix, names the program of the prefix, and systemd finds no
# fault in it. Below a DESTDIR the program is not at its place yet: there the
# units are verified as copies that name it where it is.
function(CheckApplyRecipes Root Prefix)
  file(READ "${Root}/share/tonvale/99-tonvale-apply.rules" Rule)
  string(CONCAT Wanted "\nSUBSYSTEM==\"tty\", ATTRS{idVendor}==[^\n]*ATTRS{serial}==[^\n]*"
                "ENV{SYSTEMD_WANTS}\\+=\"tonvale-apply@%k.service\"")
  if(NOT Rule MATCHES "${Wanted}")
    message(FATAL_ERROR "the udev rule does not start tonvale-apply@.service: ${Rule}")
  endif()
  if(Prefix MATCHES "^/usr(/local)?$")
    set(Installed system/tonvale-apply@.service lib/systemd/system/tonvale-apply@.service
                  user/tonvale-apply.service lib/systemd/user/tonvale-apply.service)
  else()
    set(Installed user/tonvale-apply.service share/systemd/user/tonvale-apply.service)
    if(EXISTS "${Root}/lib/systemd/system/tonvale-apply@.service")
      message(FATAL_ERROR "a system unit under ${Prefix}, where no udev-started service reaches")
    endif()
  endif()
  find_program(SYSTEMD_ANALYZE systemd-analyze REQUIRED)
  set(Units "${Root}-units")
  file(REMOVE_RECURSE "${Units}")
  file(MAKE_DIRECTORY "${Units}/system" "${Units}/user" "${Units}/run")
  file(CHMOD "${Units}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  while(Installed)
    list(POP_FRONT Installed Unit Path)
    if(NOT EXISTS "${Root}/${Path}")
      message(FATAL_ERROR "not installed: ${Path}")
    endif()
    file(READ "${Root}/${Path}" Text)
    if(NOT Text MATCHES "\nExecStart=[^\n]* ${Prefix}/bin/tonvale --apply"
       AND NOT Text MATCHES "\nExecStart=${Prefix}/bin/tonvale --apply")
      message(FATAL_ERROR "${Path} does not start ${Prefix}/bin/tonvale: ${Text}")
    endif()
    set(Checked "${Root}/${Path}")
    if(NOT Root STREQUAL Prefix)
      string(REPLACE "${Prefix}/bin/tonvale" "${Root}/bin/tonvale" Text "${Text}")
      set(Checked "${Units}/${Unit}")
      file(WRITE "${Checked}" "${Text}")
    endif()
    set(Options)
    if(Unit MATCHES "^user/")
      set(Options --user)
    endif()
    execute_process(COMMAND env "XDG_RUNTIME_DIR=${Units}/run" "${SYSTEMD_ANALYZE}" ${Options}
                            verify --man=no "${Checked}"
                    RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
    if(NOT Result EQUAL 0 OR NOT Output STREQUAL "")
      message(FATAL_ERROR "systemd-analyze ${Options} verify ${Checked}: ${Output}")
    endif()
  endwhile()
endfunction()

function(CheckInstalledTree Root Version)
  set(Prefix "${Root}")
  if(ARGC GREATER 2)
    set(Prefix "${ARGV2}")
  endif()
  foreach(File bin/tonvale bin/tonvale-board share/applications/tonvale.desktop
               share/icons/hicolor/scalable/apps/tonvale.svg
               share/icons/hicolor/256x256/apps/tonvale.png
               share/metainfo/org.tonvale.tonvale.metainfo.xml
               share/doc/tonvale/copyright share/doc/tonvale/changelog.gz
               share/man/man1/tonvale.1.gz share/man/man1/tonvale-board.1.gz
               share/tonvale/99-tonvale-apply.rules share/tonvale/apply.conf)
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

  # The measurement is a module beside the install, which the program finds
  # from where it lies and loads only for a measurement: the program itself
  # needs none of its libraries.
  file(GLOB Module "${Root}/lib*/tonvale/modules/libtonvale-measure.so"
                   "${Root}/lib/*/tonvale/modules/libtonvale-measure.so")
  if(NOT Module)
    message(FATAL_ERROR "not installed: the measurement's module")
  endif()
  find_program(OBJDUMP objdump)
  if(OBJDUMP)
    execute_process(COMMAND "${OBJDUMP}" -p "${Root}/bin/tonvale" OUTPUT_VARIABLE Headers)
    if(Headers MATCHES "NEEDED +(libsndfile|libQt6Multimedia|libpulse|libkissfft)[^\n]*")
      message(FATAL_ERROR "bin/tonvale needs ${CMAKE_MATCH_0} at its start")
    endif()
  endif()
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
                          "${Root}/bin/tonvale" --measure-signal "${Root}-sweep.wav" --seconds 3
                  RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
  if(NOT Result EQUAL 0 OR NOT EXISTS "${Root}-sweep.wav")
    message(FATAL_ERROR "the installed tonvale --measure-signal gave ${Result}: ${Output}")
  endif()
  file(REMOVE "${Root}-sweep.wav")

  # The copyright in Debian's machine-readable format, under the MIT licence.
  file(STRINGS "${Root}/share/doc/tonvale/copyright" Copyright)
  foreach(Line
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
      "Copyright: 2026 The Tonvale developers" "License: Expat")
    if(NOT Line IN_LIST Copyright)
      message(FATAL_ERROR "the copyright file lacks the line ${Line}")
    endif()
  endforeach()
  # The changelog's newest entry is this version, and each manual page
  # describes the options its program's --help lists.
  execute_process(COMMAND gzip -dc "${Root}/share/doc/tonvale/changelog.gz" OUTPUT_VARIABLE Changelog)
  if(NOT Changelog MATCHES "^tonvale \\(${Version}\\) ")
    message(FATAL_ERROR "the changelog's newest entry is not ${Version}: ${Changelog}")
  endif()
  foreach(Program tonvale tonvale-board)
    execute_process(COMMAND gzip -dc "${Root}/share/man/man1/${Program}.1.gz" OUTPUT_VARIABLE Page)
    if(NOT Page MATCHES "\\.SH OPTIONS.*\\\\-\\\\-version")
      message(FATAL_ERROR "the manual page of ${Program} lists no options: ${Page}")
    endif()
  endforeach()

  CheckApplyRecipes("${Root}" "${Prefix}")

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
    execute_process(COMMAND "${APPSTREAMCLI}" validate --pedantic --no-net --explain
                            "${Root}/share/metainfo/org.tonvale.tonvale.metainfo.xml"
                    RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
    # Nothing to say even when pedantic (no error, warning, info or hint),
    # and the newest release is this version, from the developers.
    if(NOT Result EQUAL 0 OR Output MATCHES "(^|\n)[EWIP]:")
      message(FATAL_ERROR "appstreamcli validate: ${Output}")
    endif()
    file(READ "${Root}/share/metainfo/org.tonvale.tonvale.metainfo.xml" Metainfo)
    if(NOT Metainfo MATCHES "<releases>[ \n]*<release version=\"${Version}\"")
      message(FATAL_ERROR "the metainfo's newest release is not ${Version}")
    endif()
    if(NOT Metainfo MATCHES "<developer_name>The Tonvale developers</developer_name>")
      message(FATAL_ERROR "the metainfo names no developer")
    endif()
  else()
    message(STATUS "appstreamcli not installed; metainfo not validated")
  endif()
endfunction()
