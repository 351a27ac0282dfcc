# Cross build for 64-bit ARM (the phones' processor) with Debian's cross compiler and the arm64
# multiarch packages of the same libraries; programs built here run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Build-time tools (art, sounds) and test discovery run the ARM programs through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Libraries and their CMake and pkg-config files come from the arm64 multiarch directories;
# programs (protoc) from the host.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the arm64 packages")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
