# The packages: cpack -G DEB (in the build directory) on Linux, a Debian
# package of everything that cmake --install installs, stripped, its
# dependencies found by dpkg-shlibdeps from the libraries the programs link;
# on Windows the NSIS installer (cmake/WindowsPackaging.cmake).

# Whoever distributes the packages puts their own name and address here.
set(TONVALE_PACKAGE_MAINTAINER "Tonvale developers <tonvale@example.org>"
    CACHE STRING "The packages' maintainer and publisher, as: Name <address>")
if(NOT TONVALE_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR
    "TONVALE_PACKAGE_MAINTAINER must read 'Name <address>', not '${TONVALE_PACKAGE_MAINTAINER}'")
endif()

# The values reach CPack as they are written here, quotes and backslashes
# of the installer's commands included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME tonvale)
set(CPACK_PACKAGE_VENDOR "The Tonvale developers")
set(CPACK_PACKAGE_CONTACT "${TONVALE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Three-band equalizer for an FPGA audio processor on a serial port")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tonvale controls an FPGA-based digital audio processor over a serial line:\n"
    "a three-band equalizer with Mute, Reset, Flat and a sweep. tonvale-board,\n"
    "a virtual board that decodes the line, comes with it.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
else()
  include(GNUInstallDirs)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The Qt platform plugins are loaded at run time, so shlibdeps cannot see
  # them: without one the program does not start on a desktop.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  # Qt's own texts (its dialogs, key names) in the user's language; the
  # program's are built into it.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

  # What Debian asks of every package: its copyright in the machine-readable
  # format and a changelog, compressed without a time stamp.
  set(DocDir ${CMAKE_INSTALL_DATADIR}/doc/tonvale)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog
                 ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog
                  COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
                ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${DocDir})
endif()

# Every package carries the packages' time (cmake/SourceDateEpoch.cmake) in
# its members and headers, worked out when cpack runs, so that a package made
# after a new commit in an old build folder carries that commit's date.
set(CPACK_TONVALE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake")
include(CPack)
