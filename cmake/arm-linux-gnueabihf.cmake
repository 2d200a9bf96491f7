# Cross-builds for 32-bit ARM Linux with the hardware floating point (Debian's
# armhf, the Raspberry Pi's 32-bit systems) with Debian's
# g++-arm-linux-gnueabihf:
#   scripts/build-cross armhf
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ORVANEL_CROSS_TRIPLET arm-linux-gnueabihf)
set(ORVANEL_QEMU_NAME qemu-arm)
set(ORVANEL_CROSS_LOADER ld-linux-armhf.so.3)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# GCC notes each use of a type whose passing changed in GCC 7.1; nothing here
# links with code built before it.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
