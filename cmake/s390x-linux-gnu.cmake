# Cross-build for s390x Linux with Debian's cross compilers (apt-get install g++-s390x-linux-gnu);
# the programs run here under qemu-s390x, from Debian's qemu-user:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake && cmake --build build-s390x
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(RETTA_CROSS_PREFIX s390x-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
