# Cross-build for aarch64 Linux with Debian's cross compilers (apt-get install g++-aarch64-linux-gnu);
# the programs run here under qemu-aarch64, from Debian's qemu-user:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake && cmake --build build-aarch64
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RETTA_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
