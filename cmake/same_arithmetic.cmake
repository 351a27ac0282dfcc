# The game computes the same on every processor it is built for: `netcord sim` plays the same
# games, byte for byte, on x86-64 and on 64-bit ARM (scripts/check-arm64 checks it).
#
# Floating-point contraction is off: compilers for ARM fuse a * b + c into one fused
# multiply-add by default (one rounding instead of two), while plain x86-64 has no such
# instruction, so the same source would round differently. Without this a few games in twenty
# already part ways after some rallies. Clang (the Android NDK's compiler) takes the same flag.
add_compile_options(-ffp-contract=off)
