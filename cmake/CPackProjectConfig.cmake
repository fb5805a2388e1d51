# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE).
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
tonvale_use_source_date_epoch("${CPACK_TONVALE_SOURCE_DIR}")
