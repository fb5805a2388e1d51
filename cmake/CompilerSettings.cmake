# Warnings, and the floating-point rules that the coefficients depend on:
# they must be bit-exact, so no fused multiply-add and no fast-math
# reassociation anywhere in the build, whatever the compiler.
if(MSVC)
  add_compile_options(/W4 /permissive- /fp:precise /utf-8)
  # getenv and the like are used as the standard defines them.
  add_compile_definitions(_CRT_SECURE_NO_WARNINGS)
else()
  add_compile_options(-Wall -Wextra -Wpedantic)
  add_compile_options(-ffp-contract=off -fno-fast-math)
endif()
# CI sets it, so that a warning on either system fails the run instead of
# scrolling past.
if(TONVALE_WERROR)
  if(MSVC)
    add_compile_options(/WX)
  else()
    add_compile_options(-Werror)
  endif()
endif()
if(WIN32)
  # The Windows headers leave std::min and std::max alone.
  add_compile_definitions(NOMINMAX)
endif()

if(TONVALE_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "TONVALE_SANITIZE is for GCC and Clang")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Build paths stay out of the programs (debug info, __FILE__), so that two
# builds of one commit in two folders give the same bytes. The build folder
# is named last, so that one inside the source tree maps by its own name.
# Makefiles compile in the target's own folder, Ninja in the top one: each
# maps to "." too, so that the compile folder in the debug info is the same
# whatever the generator.
if(NOT MSVC)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                      "-ffile-prefix-map=${PROJECT_BINARY_DIR}=."
                      "-fdebug-prefix-map=$<TARGET_PROPERTY:BINARY_DIR>=.")
endif()
# A Windows program's header carries no link time.
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
# moc's includes are named from the include path ("ui/x.h"), not relative to
# the build folder, whose place then leaves no trace in the generated code.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)

# Debian's hardening of its own packages, on the Linux programs: a fortified
# libc, stack protection, read-only relocations bound at start, PIE. Not in
# the sanitizer builds, whose checks cover the same ground and clash with
# the fortified calls.
if(NOT WIN32 AND NOT MSVC AND NOT TONVALE_SANITIZE AND NOT TONVALE_FUZZ)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # The fortified calls need the optimizer; a flag given by the caller wins.
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
  add_compile_options(-fstack-protector-strong)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
