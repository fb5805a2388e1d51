# Debian's hardening-check on each program: PIE, stack protection, fortified
# libc calls, read-only relocations, bound at start.
# Usage: cmake "-DPROGRAMS=<program>;..." -P hardening_check.cmake
cmake_minimum_required(VERSION 3.25)

find_program(HARDENING_CHECK hardening-check)
if(NOT HARDENING_CHECK)
  message(FATAL_ERROR "hardening-check is missing: scripts/install-deps test brings it (devscripts)")
endif()
# Debian 12 builds nothing for control-flow protection (it is not among its
# flags, and its libraries do not carry the marker), so that check is off.
execute_process(COMMAND "${HARDENING_CHECK}" --nocfprotection ${PROGRAMS}
                RESULT_VARIABLE Result OUTPUT_VARIABLE Report ERROR_VARIABLE Report)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "hardening-check failed:\n${Report}")
endif()
message(STATUS "${Report}")
