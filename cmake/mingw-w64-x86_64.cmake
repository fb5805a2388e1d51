# Cross-building for 64-bit Windows with Debian's MinGW-w64 (POSIX threads).
# scripts/windows builds Qt with it, and then the program through Qt's
# toolchain file, which loads this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TONVALE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TONVALE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TONVALE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TONVALE_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TONVALE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Which DLLs a program needs is read from its import table with the
# cross objdump, as on Windows itself.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${TONVALE_MINGW_TRIPLET}-objdump)
