# Builds the Debian package with cpack, has lintian check it, unpacks it into
# a scratch root and checks what it installs and what it depends on.
# Usage: cmake -DBUILD_DIR=<build> -DVERSION=<version> -DSCRATCH=<scratch dir>
#              -DHARDENED=<0|1> -P package_check.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" -G DEB
                        --config "${BUILD_DIR}/CPackConfig.cmake" -B "${SCRATCH}/out"
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed: ${Output}")
endif()
file(GLOB Packages "${SCRATCH}/out/*.deb")
list(LENGTH Packages Count)
if(NOT Count EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${Packages}")
endif()

execute_process(COMMAND dpkg-deb -f "${Packages}" Package Depends
                RESULT_VARIABLE Result OUTPUT_VARIABLE Control)
if(NOT Result EQUAL 0 OR NOT Control MATCHES "Package: tonvale\n")
  message(FATAL_ERROR "no control record: ${Control}")
endif()
# From dpkg-shlibdeps the libraries the programs link, with versions; the Qt
# platform plugins are named by the packaging itself.
# The measurement's module brings its own: Qt Multimedia and libsndfile.
foreach(Library libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc\\+\\+6 qt6-qpa-plugins
                libqt6multimedia6 libsndfile1)
  if(NOT Control MATCHES "Depends:.*${Library}")
    message(FATAL_ERROR "Depends lacks ${Library}: ${Control}")
  endif()
endforeach()

# Debian's own checks: no error and no warning, and, but in the sanitizer
# build (which goes without the hardening), none of its notes on hardening.
find_program(LINTIAN lintian REQUIRED)
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --display-info "${Packages}"
                RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
if(NOT Result EQUAL 0 OR (HARDENED AND Output MATCHES "hardening-"))
  message(FATAL_ERROR "lintian found faults: ${Output}")
endif()

execute_process(COMMAND dpkg-deb -x "${Packages}" "${SCRATCH}/root" RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
CheckInstalledTree("${SCRATCH}/root/usr" "${VERSION}" /usr)
