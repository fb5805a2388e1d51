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
