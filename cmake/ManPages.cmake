# Manual pages from the programs' own --help (help2man), so they cannot drift
# apart. Each page is made as its program is linked, so that building the
# programs alone (as scripts/run does) builds all that their install needs.
# Included before the folders that define the programs.

find_program(TONVALE_HELP2MAN help2man)
if(NOT WIN32 AND NOT TONVALE_HELP2MAN)
  message(STATUS "help2man not found: no manual pages (scripts/install-deps build brings it)")
endif()

# tonvale_add_man_page(<program target> <one-line summary>): called in the
# folder that defines the program; the page is packaging/man/<target>.h2m
# around the program's --help, installed as man1/<target>.1.gz.
function(tonvale_add_man_page Program Summary)
  if(WIN32 OR NOT TONVALE_HELP2MAN)
    return()
  endif()
  set(Include ${PROJECT_SOURCE_DIR}/packaging/man/${Program}.h2m)
  set(Page ${PROJECT_BINARY_DIR}/man/${Program}.1)
  add_custom_command(TARGET ${Program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${TONVALE_HELP2MAN} -DPROGRAM=$<TARGET_FILE:${Program}>
            -DINCLUDE=${Include} "-DSUMMARY=${Summary}" -DPAGE=${Page}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Manual page of ${Program}" VERBATIM)
  # An edited include links the program again, and so makes its page again;
  # so does a new packages' time (a new commit), kept in a stamp that each
  # configure rewrites only when the time changed.
  include(${PROJECT_SOURCE_DIR}/cmake/SourceDateEpoch.cmake)
  tonvale_source_date_epoch(Epoch "${PROJECT_SOURCE_DIR}")
  set(Stamp ${PROJECT_BINARY_DIR}/man/source-date-epoch)
  file(CONFIGURE OUTPUT ${Stamp} CONTENT "${Epoch}\n")
  set_property(TARGET ${Program} APPEND PROPERTY LINK_DEPENDS ${Include} ${Stamp})
  include(GNUInstallDirs)
  install(FILES ${Page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
