# The one time every package and manual page carries: SOURCE_DATE_EPOCH as
# the caller set it, or else the last commit's date, or else (a source tree
# without its history) the newest changelog entry's. Two builds of one
# commit then stamp the same time, whenever and wherever they run.
#
# Included: tonvale_source_date_epoch(<var> <source dir>) sets <var>, and
# tonvale_use_source_date_epoch(<source dir>) sets it in the environment.
# As a script, it prints the time:
#   cmake -DSOURCE_DIR=<source dir> -P cmake/SourceDateEpoch.cmake

function(tonvale_source_date_epoch Var SourceDir)
  set(Epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(Epoch STREQUAL "")
    find_program(TONVALE_GIT git)
    if(TONVALE_GIT AND EXISTS "${SourceDir}/.git")
      execute_process(COMMAND "${TONVALE_GIT}" -C "${SourceDir}" log -1 --format=%ct
                      OUTPUT_VARIABLE Epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE Result ERROR_QUIET)
      if(NOT Result EQUAL 0)
        set(Epoch "")
      endif()
    endif()
  endif()
  if(Epoch STREQUAL "")
    file(STRINGS "${SourceDir}/packaging/debian/changelog" Trailer REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*  " "" Date "${Trailer}")
    execute_process(COMMAND date -u -d "${Date}" +%s OUTPUT_VARIABLE Epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE Result ERROR_QUIET)
    if(NOT Result EQUAL 0)
      set(Epoch "")
    endif()
  endif()
  if(NOT Epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no time for the packages: SOURCE_DATE_EPOCH is '${Epoch}' "
                        "and ${SourceDir} has neither its git history nor a dated changelog")
  endif()
  set(${Var} "${Epoch}" PARENT_SCOPE)
endfunction()

function(tonvale_use_source_date_epoch SourceDir)
  tonvale_source_date_epoch(Epoch "${SourceDir}")
  set(ENV{SOURCE_DATE_EPOCH} "${Epoch}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tonvale_source_date_epoch(Epoch "${SOURCE_DIR}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${Epoch}")
endif()
