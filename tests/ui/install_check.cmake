# Installs the build, stripped, into a scratch prefix and checks that a Linux
# desktop finds the programs there: both binaries, the menu entry, the icons
# and the AppStream record.
# Usage: cmake -DBUILD_DIR=<build> -DVERSION=<version> -DPREFIX=<scratch dir> -P install_check.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --strip
                RESULT_VARIABLE Result OUTPUT_QUIET)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${Result}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
CheckInstalledTree("${PREFIX}" "${VERSION}")
