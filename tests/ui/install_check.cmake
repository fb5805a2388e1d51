# Installs the build into a scratch prefix and checks that a Linux desktop
# finds the program there: the binary, its menu entry and its icon.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<scratch dir> -P install_check.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE Result OUTPUT_QUIET)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${Result}")
endif()

foreach(File bin/tonvale share/applications/tonvale.desktop
             share/icons/hicolor/scalable/apps/tonvale.svg)
  if(NOT EXISTS "${PREFIX}/${File}")
    message(FATAL_ERROR "not installed: ${File}")
  endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/tonvale.desktop" Entry)
foreach(Line "[Desktop Entry]" "Type=Application" "Name=Tonvale" "Exec=tonvale" "Icon=tonvale")
  if(NOT Line IN_LIST Entry)
    message(FATAL_ERROR "tonvale.desktop lacks the line ${Line}")
  endif()
endforeach()
