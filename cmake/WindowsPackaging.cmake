# Windows: what cmake --install puts in a folder (the zip's Tonvale\) and
# cpack -G NSIS packs into tonvale-setup-x64.exe. Included by Packaging.cmake.

# What Explorer's Details tab shows of tonvale.exe (its version resource)
# and how Windows starts it (its manifest: per-monitor DPI aware, common
# controls 6, no elevation): the project's name, version and vendor, and the
# licence's copyright line.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE TONVALE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(TONVALE_FILE_DESCRIPTION "Tonvale three-band equalizer")
set(TONVALE_VERSION_QUAD
    ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE . , TONVALE_VERSION_COMMAS ${TONVALE_VERSION_QUAD})
set(TONVALE_MANIFEST ${CMAKE_BINARY_DIR}/packaging/tonvale.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/tonvale.manifest ${TONVALE_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in
               ${CMAKE_BINARY_DIR}/packaging/version.rc @ONLY)
target_sources(tonvale PRIVATE ${CMAKE_BINARY_DIR}/packaging/version.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/packaging/version.rc TARGET_DIRECTORY tonvale
             APPEND PROPERTY OBJECT_DEPENDS ${TONVALE_MANIFEST})

# The DLLs that tonvale.exe, the measurement's module and its Qt plugins import. Qt's come from the
# targets the program links; the rest, the compiler's runtime, CMake finds
# from the import tables (it looks for DLL names in lower case, as Windows
# may write them, which misses Qt6Core.dll on a case-sensitive disk).
# Windows' own DLLs, found in its system folder, stay out. libsndfile's DLL,
# an imported target (scripts/windows's build of it), is among the former.
set(TONVALE_WINDOWS_SYSTEM_DIR "" CACHE PATH
    "Windows' system32 folder, for telling its DLLs apart when cross-building")
install(FILES $<TARGET_RUNTIME_DLLS:tonvale> DESTINATION .)
# The measurement's module brings libsndfile's DLL.
if(TARGET tonvale_measure_module)
  install(FILES $<TARGET_RUNTIME_DLLS:tonvale_measure_module> DESTINATION .)
endif()
set(RuntimeDirs)
if(MINGW)
  # The compiler's runtime (libstdc++, libgcc, winpthreads) lies among its
  # library folders.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-search-dirs
                  OUTPUT_VARIABLE SearchDirs COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "libraries: =([^\n]*)" _ "${SearchDirs}")
  string(REPLACE ":" ";" RuntimeDirs "${CMAKE_MATCH_1}")
endif()
install(RUNTIME_DEPENDENCY_SET tonvale_runtime DESTINATION .
        DIRECTORIES ${RuntimeDirs} ${TONVALE_WINDOWS_SYSTEM_DIR}
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-" "^qt6" "^libsndfile\\.dll$"
        POST_EXCLUDE_REGEXES "[/\\\\][Ss]ystem32[/\\\\]")
# Symbols are of no use to a user: stripped, the DLLs are a quarter of the size.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      file(GLOB_RECURSE Dlls \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
      foreach(Dll IN LISTS Dlls)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${Dll}\")
      endforeach()
    endif()")
endif()

# The licences of everything that ships: the project's, Qt's (LGPL-3.0, which
# builds on the GPL-3.0) with a note of the Qt that was built, and those of
# the compiler's runtime. The texts come from Debian's packages.
set(TONVALE_QT_SOURCE "Qt ${Qt6_VERSION}" CACHE STRING
    "Which Qt source the shipped Qt DLLs were built from, for the licences' note")
set(TONVALE_SNDFILE_SOURCE "libsndfile" CACHE STRING
    "Which libsndfile source the shipped DLL was built from, for the licences' note")
set(TONVALE_SNDFILE_COPYRIGHT "" CACHE FILEPATH "The copyright file of that libsndfile source")
set(TONVALE_KISSFFT_COPYRIGHT "" CACHE FILEPATH
    "The copyright file of the KissFFT source linked into the program")
set(TONVALE_CODECS_SOURCE "" CACHE STRING
    "Which sources the codecs inside the shipped libsndfile DLL were built from, for the licences' note")
set(TONVALE_CODEC_LICENSES "" CACHE STRING
    "The copyright files of those codecs: each file followed by the name it ships as")
set(Licenses licenses)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${Licenses} RENAME Tonvale.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
               ${CMAKE_BINARY_DIR}/packaging/licenses/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/packaging/licenses/README.txt DESTINATION ${Licenses})
if(MINGW)
  set(ThirdPartyLicenses
      /usr/share/common-licenses/LGPL-3 LGPL-3.0.txt
      /usr/share/common-licenses/GPL-3 GPL-3.0.txt
      /usr/share/doc/libqt6core6/copyright Qt-copyright.txt
      /usr/share/doc/qt6-translations-l10n/copyright Qt-translations-copyright.txt
      /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright GCC-runtime-copyright.txt
      /usr/share/doc/mingw-w64-common/copyright MinGW-w64-copyright.txt)
  # The measurement's libraries, when built: libsndfile (a DLL, LGPL-2.1;
  # parts of it Apache-2.0) with the codecs linked into it (BSD-style) and
  # KissFFT (BSD-3-Clause), each with the copyright file of the Debian
  # source it was built from (scripts/windows).
  if(TARGET tonvale_measure)
    list(APPEND ThirdPartyLicenses
         ${TONVALE_SNDFILE_COPYRIGHT} libsndfile-copyright.txt
         /usr/share/common-licenses/LGPL-2.1 LGPL-2.1.txt
         /usr/share/common-licenses/Apache-2.0 Apache-2.0.txt
         ${TONVALE_KISSFFT_COPYRIGHT} KissFFT-copyright.txt
         ${TONVALE_CODEC_LICENSES})
  endif()
  while(ThirdPartyLicenses)
    list(POP_FRONT ThirdPartyLicenses From To)
    if(NOT EXISTS ${From})
      message(FATAL_ERROR "${From} is missing: scripts/install-deps windows installs it")
    endif()
    install(FILES ${From} DESTINATION ${Licenses} RENAME ${To})
  endwhile()
endif()

# The notices of the third-party parts inside the shipped Qt DLLs, from the
# attribution files of the Qt source they were built from (scripts/windows
# names it); written after the DLLs are in place, for those that are.
set(TONVALE_QT_SOURCE_DIR "" CACHE PATH
    "The unpacked Qt source that the shipped Qt DLLs were built from, for their notices")
if(TONVALE_QT_SOURCE_DIR)
  install(CODE "
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -DQT_SOURCE=${TONVALE_QT_SOURCE_DIR}
        -DLIST=${PROJECT_SOURCE_DIR}/packaging/windows/qt-third-party.txt
        \"-DPACKAGE=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
        \"-DOUT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${Licenses}/Qt-third-party.txt\"
        -P ${CMAKE_CURRENT_LIST_DIR}/qt_third_party.cmake
      COMMAND_ERROR_IS_FATAL ANY)")
endif()

# The installer: Program Files\Tonvale, a Start Menu shortcut, an entry under
# installed programs with version and publisher, and an uninstaller.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_FILE_NAME tonvale-setup-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tonvale)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tonvale)
set(CPACK_NSIS_PACKAGE_NAME Tonvale)
set(CPACK_NSIS_DISPLAY_NAME Tonvale)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer: a 32-bit one sees Program Files (x86) and the 32-bit
# registry. It describes itself as tonvale.exe does (its manifest is NSIS's
# own: DPI aware, common controls 6, and administrator, for Program Files),
# and it checks for a running Tonvale (packaging/windows/running.nsh).
string(JOIN "\n" CPACK_NSIS_DEFINES
  "Target amd64-unicode"
  "VIProductVersion ${TONVALE_VERSION_QUAD}"
  "VIFileVersion ${TONVALE_VERSION_QUAD}"
  "VIAddVersionKey /LANG=1033 ProductName Tonvale"
  "VIAddVersionKey /LANG=1033 CompanyName \"${CPACK_PACKAGE_VENDOR}\""
  "VIAddVersionKey /LANG=1033 FileDescription \"Tonvale installer\""
  "VIAddVersionKey /LANG=1033 FileVersion ${PROJECT_VERSION}"
  "VIAddVersionKey /LANG=1033 ProductVersion ${PROJECT_VERSION}"
  "VIAddVersionKey /LANG=1033 LegalCopyright \"${TONVALE_COPYRIGHT}\""
  "BrandingText \"Tonvale ${PROJECT_VERSION}\""
  # No file times in the installer: two builds of one commit give the same
  # bytes; the installed files take the time of the install.
  "SetDateSave off"
  "!define TONVALE_UNINSTALL_KEY \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\""
  "!define TONVALE_FOLDER_KEY \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\""
  "!include \"${PROJECT_SOURCE_DIR}/packaging/windows/running.nsh\"")
# Before any file is written: no running copy, then the old version removed
# (this replaces CPack's uninstall before install, which ignores a failed
# uninstall and whose message box stops a silent install).
string(JOIN "\n" CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS
  "Push $INSTDIR" "Call TonvaleMustNotRun" "Call TonvaleRemoveOld")
# The uninstaller works from a copy of itself in %TEMP%\~nsuN.tmp, which NSIS
# marks, file and folder, for deletion at the next restart. Wine's restart
# then tries the folder before the file and leaves it; one more mark for the
# folder, made first, removes it in either order.
string(JOIN "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "Push $INSTDIR" "Call un.TonvaleMustNotRun"
  "StrCmp $EXEDIR $INSTDIR +2" "RMDir /REBOOTOK $EXEDIR")
# The project's name (BrandingText above: CPack's own setting trims it,
# which Debian's NSIS cannot) and icon on every page; the pictures of the
# Welcome and Finish pages and of the header are drawn for 200 % and scaled
# down for 100 %, not NSIS's own. Finish offers to start the program.
find_program(TONVALE_CONVERT convert)
if(TONVALE_CONVERT)
  # picture(FILE SIZE ICON_SIZE GRAVITY): the icon on white, as the pages
  # are, as a 24-bit BMP for NSIS.
  function(picture File Size IconSize Gravity)
    execute_process(
      COMMAND ${TONVALE_CONVERT} -size ${Size} xc:white
              ( ${PROJECT_SOURCE_DIR}/ui/resources/tonvale.png -resize ${IconSize} )
              -gravity ${Gravity} -composite -type TrueColor BMP3:${File}
      COMMAND_ERROR_IS_FATAL ANY)
  endfunction()
  picture(${CMAKE_BINARY_DIR}/packaging/welcome.bmp 328x628 232x232 center)
  picture(${CMAKE_BINARY_DIR}/packaging/header.bmp 300x114 96x96 center)
  set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${CMAKE_BINARY_DIR}/packaging/welcome.bmp)
  set(CPACK_NSIS_MUI_HEADERIMAGE ${CMAKE_BINARY_DIR}/packaging/header.bmp)
endif()
set(CPACK_NSIS_MUI_FINISHPAGE_RUN tonvale.exe)
set(CPACK_PACKAGE_EXECUTABLES tonvale Tonvale)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME tonvale.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/ui/resources/tonvale.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/ui/resources/tonvale.ico)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
# CPack's uninstaller removes the key that holds the install folder but
# leaves the vendor's key above it; this runs after that removal, among the
# shortcuts' clean-up, when the vendor's key is empty.
set(CPACK_NSIS_DELETE_ICONS_EXTRA "DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
