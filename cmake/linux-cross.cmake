# What the Linux cross toolchains share; each sets ORVANEL_CROSS_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR and includes this file. Debian's cross compilers
# (crossbuild-essential-arm64, crossbuild-essential-armhf) keep the target's
# C library under /usr/TRIPLET, where qemu finds it too.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${ORVANEL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ORVANEL_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVANEL_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests, and GoogleTest's listing of them, run under qemu's user mode
# through the target's own loader and libraries; without qemu nothing built
# here is run. (qemu's -L PREFIX would find them too, but it also shows the
# program PREFIX for any folder both hold, "/" among them, which the program's
# search for a name without regard to case reads.)
set(ORVANEL_CROSS_LIBRARIES /usr/${ORVANEL_CROSS_TRIPLET}/lib)
find_program(ORVANEL_QEMU NAMES ${ORVANEL_QEMU_NAME}-static ${ORVANEL_QEMU_NAME})
if(ORVANEL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVANEL_QEMU} ${ORVANEL_CROSS_LIBRARIES}/${ORVANEL_CROSS_LOADER}
    --library-path ${ORVANEL_CROSS_LIBRARIES})
endif()
