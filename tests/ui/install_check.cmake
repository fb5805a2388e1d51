# Installs the build, stripped, as a user does into ~/.local (a scratch
# prefix of the same kind) and as an administrator does into /usr/local
# (below a DESTDIR), and checks that a Linux desktop finds the programs
# there: both binaries, the menu entry, the icons, the AppStream record, and
# units that systemd verifies for that prefix.
# Usage: cmake -DBUILD_DIR=<build> -DVERSION=<version> -DPREFIX=<scratch dir> -P install_check.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

file(REMOVE_RECURSE "${PREFIX}")
set(Home "${PREFIX}/home/.local")
set(Staged "${PREFIX}/staged")
foreach(Install "${Home};" "/usr/local;${Staged}")
  list(GET Install 0 Prefix)
  list(GET Install 1 Destination)
  set(ENV{DESTDIR} "${Destination}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${Prefix}" --strip
                  RESULT_VARIABLE Result OUTPUT_QUIET)
  if(NOT Result EQUAL 0)
    message(FATAL_ERROR "cmake --install --prefix ${Prefix} failed: ${Result}")
  endif()
  CheckInstalledTree("${Destination}${Prefix}" "${VERSION}" "${Prefix}")
endforeach()
unset(ENV{DESTDIR})
