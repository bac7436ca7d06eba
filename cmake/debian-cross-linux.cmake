# What every cross-build for Linux with Debian's cross compilers shares. The file for one
# target sets CMAKE_SYSTEM_PROCESSOR, RETTA_CROSS_PREFIX (the compilers' prefix, also the
# target's folder under /usr) and CMAKE_CROSSCOMPILING_EMULATOR (its qemu-user program),
# then includes this one.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${RETTA_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${RETTA_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${RETTA_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
