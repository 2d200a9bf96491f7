# Cross-builds for 64-bit ARM Linux (Debian's arm64, the Raspberry Pi's
# 64-bit systems) with Debian's g++-aarch64-linux-gnu:
#   scripts/build-cross arm64
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ORVANEL_CROSS_TRIPLET aarch64-linux-gnu)
set(ORVANEL_QEMU_NAME qemu-aarch64)
set(ORVANEL_CROSS_LOADER ld-linux-aarch64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
