# cpack -G DEB (in the build directory): a Debian package of everything that
# cmake --install installs, stripped, its dependencies found by
# dpkg-shlibdeps from the libraries the programs link.
set(CPACK_PACKAGE_NAME tonvale)
set(CPACK_PACKAGE_VENDOR "Tonvale")
set(CPACK_PACKAGE_CONTACT "Tonvale developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Three-band equalizer for an FPGA audio processor on a serial port")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tonvale controls an FPGA-based digital audio processor over a serial line:\n"
    "a three-band equalizer with Mute, Reset, Flat and a sweep. tonvale-board,\n"
    "a virtual board that decodes the line, comes with it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform plugins are loaded at run time, so shlibdeps cannot see
# them: without one the program does not start on a desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
