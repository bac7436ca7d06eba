# Cross-build for i686 Linux with Debian's cross compilers (apt-get install g++-i686-linux-gnu);
# the programs run here under qemu-i386, from Debian's qemu-user:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake && cmake --build build-i686
set(CMAKE_SYSTEM_PROCESSOR i686)
set(RETTA_CROSS_PREFIX i686-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
