# Makes one manual page with help2man, dated by the packages' time.
# Usage: cmake -DHELP2MAN=<help2man> -DPROGRAM=<program> -DINCLUDE=<.h2m>
#              -DSUMMARY=<one line> -DPAGE=<out.1> -DSOURCE_DIR=<source dir> -P man_page.cmake
# Writes <out.1>.gz, compressed without a name or a time stamp.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
tonvale_use_source_date_epoch("${SOURCE_DIR}")

get_filename_component(Folder "${PAGE}" DIRECTORY)
file(MAKE_DIRECTORY "${Folder}")
# The page is English, the program's own texts, whatever the builder's language.
set(ENV{LC_ALL} C.UTF-8)
unset(ENV{LANGUAGE})
execute_process(COMMAND "${HELP2MAN}" --no-info "--include=${INCLUDE}" "--name=${SUMMARY}"
                        "--output=${PAGE}" "${PROGRAM}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nf "${PAGE}" COMMAND_ERROR_IS_FATAL ANY)
