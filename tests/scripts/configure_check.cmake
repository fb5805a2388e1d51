# Build directories as a newcomer makes them. Each step configures the whole
# project in a scratch directory.

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${SOURCE_DIR}"
                  RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
  set(Result "${Result}" PARENT_SCOPE)
  set(Output "${Output}" PARENT_SCOPE)
endfunction()

function(cached Dir Variable Out)
  file(STRINGS "${Dir}/CMakeCache.txt" Line REGEX "^${Variable}:")
  string(REGEX REPLACE "^[^=]*=" "" Value "${Line}")
  set(${Out} "${Value}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")

# 1. A plain configure without the test packages still builds the programs:
#    tests and benchmarks are then off, not a failure.
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${SCRATCH}/plain" -G "Unix Makefiles"
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "a plain configure without GoogleTest failed:\n${Output}")
endif()
cached("${SCRATCH}/plain" TONVALE_BUILD_TESTS Tests)
cached("${SCRATCH}/plain" TONVALE_BUILD_BENCHMARKS Benchmarks)
if(Tests OR Benchmarks)
  message(FATAL_ERROR "without their packages, tests (${Tests}) and benchmarks (${Benchmarks}) "
                      "must default to off")
endif()

# 2. A build directory made the ordinary way (Unix Makefiles, tests off, as
#    `scripts/run` could leave it) takes the test preset: same generator,
#    tests back on.
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${SCRATCH}/ordinary" -G "Unix Makefiles"
    -DTONVALE_BUILD_TESTS=OFF)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "configure failed:\n${Output}")
endif()
run(${CMAKE_COMMAND} --preset default -B "${SCRATCH}/ordinary")
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "the default preset refused a Unix Makefiles build directory:\n${Output}")
endif()
cached("${SCRATCH}/ordinary" TONVALE_BUILD_TESTS Tests)
cached("${SCRATCH}/ordinary" CMAKE_GENERATOR Generator)
if(NOT Tests OR NOT Generator STREQUAL "Unix Makefiles")
  message(FATAL_ERROR "after the preset: tests ${Tests}, generator ${Generator}")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
