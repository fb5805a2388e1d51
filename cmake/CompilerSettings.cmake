# Warnings, and the floating-point rules that the coefficients depend on.
add_compile_options(-Wall -Wextra -Wpedantic)

# The filter coefficients must be bit-exact: no fused multiply-add, no
# fast-math reassociation anywhere in the build.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(TONVALE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
