# Configures a second build folder elsewhere with this build's settings and
# the other generator (Makefiles for Ninja, Ninja otherwise), builds only the
# two programs there (as scripts/run does), installs it, and
# has cpack make the Debian package from both folders: the install must be
# whole, and the two packages equal byte for byte.
# Usage: cmake -DSOURCE_DIR=<source> -DBUILD_DIR=<this build> -DVERSION=<version>
#              -DSCRATCH=<scratch dir> -P two_builds_check.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")
# Deeper than this build's folder, so that no path lines up by chance.
set(Second "${SCRATCH}/elsewhere/build")

# The settings that shape the programs, as this build has them.
load_cache("${BUILD_DIR}" READ_WITH_PREFIX This_ CMAKE_GENERATOR CMAKE_BUILD_TYPE
           CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS CMAKE_PREFIX_PATH
           TONVALE_PACKAGE_MAINTAINER TONVALE_SANITIZE TONVALE_FUZZ)
set(Settings)
foreach(Name CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS
             CMAKE_PREFIX_PATH TONVALE_PACKAGE_MAINTAINER TONVALE_SANITIZE TONVALE_FUZZ)
  list(APPEND Settings "-D${Name}=${This_${Name}}")
endforeach()

function(run What)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE Result OUTPUT_VARIABLE Output
                  ERROR_VARIABLE Output)
  if(NOT Result EQUAL 0)
    message(FATAL_ERROR "${What} failed: ${Output}")
  endif()
endfunction()

if(This_CMAKE_GENERATOR STREQUAL "Ninja")
  set(Generator "Unix Makefiles")
else()
  set(Generator "Ninja")
endif()
run("configuring ${Second}" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${Second}"
    -G "${Generator}" ${Settings}
    -DTONVALE_BUILD_TESTS=OFF -DTONVALE_BUILD_BENCHMARKS=OFF)
# Makefiles build with one job unless told otherwise.
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(Jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  cmake_host_system_information(RESULT Jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
run("building the two programs" "${CMAKE_COMMAND}" --build "${Second}"
    --target tonvale tonvale-board --parallel ${Jobs})

# The install needs nothing that the two programs' build did not make.
run("cmake --install after building the two programs"
    "${CMAKE_COMMAND}" --install "${Second}" --prefix "${SCRATCH}/installed" --strip)
include(${CMAKE_CURRENT_LIST_DIR}/../ui/installed_files.cmake)
CheckInstalledTree("${SCRATCH}/installed" "${VERSION}")

# The caller's time would hide a build that does not set its own.
unset(ENV{SOURCE_DATE_EPOCH})
foreach(Folder IN ITEMS "${BUILD_DIR}" "${Second}")
  list(LENGTH Packages Index)
  run("cpack -G DEB in ${Folder}" "${CMAKE_CPACK_COMMAND}" -G DEB
      --config "${Folder}/CPackConfig.cmake" -B "${SCRATCH}/packages-${Index}")
  file(GLOB Package "${SCRATCH}/packages-${Index}/*.deb")
  list(APPEND Packages "${Package}")
endforeach()
list(GET Packages 0 First)
list(GET Packages 1 Other)
if(NOT First OR NOT Other)
  message(FATAL_ERROR "no package from one of the builds: ${Packages}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${First}" "${Other}"
                RESULT_VARIABLE Differ)
if(NOT Differ EQUAL 0)
  # Say which files differ, to find the cause.
  foreach(Index 0 1)
    list(GET Packages ${Index} Package)
    execute_process(COMMAND dpkg-deb -R "${Package}" "${SCRATCH}/unpacked-${Index}")
  endforeach()
  execute_process(COMMAND diff -rq "${SCRATCH}/unpacked-0" "${SCRATCH}/unpacked-1"
                  OUTPUT_VARIABLE Files)
  message(FATAL_ERROR "the two builds made different packages:\n${First}\n${Other}\n${Files}")
endif()
message(STATUS "the two builds made the same package: ${First}")
