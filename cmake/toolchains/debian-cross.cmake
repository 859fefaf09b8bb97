# SPDX-License-Identifier: MIT
# Shared part of the toolchain files for Debian's cross compilers. The file
# for an architecture sets KOLVANE_CROSS_TRIPLET (the GNU triplet of Debian's
# g++-<triplet> package), KOLVANE_QEMU (the qemu-user binary that runs it) and
# CMAKE_SYSTEM_PROCESSOR, then includes this.
#
# Binaries built with it run under qemu-user with the cross toolchain's own
# runtime libraries (/usr/<triplet>), so ctest and gtest_discover_tests run
# the tests for that architecture exactly as CMake built them.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${KOLVANE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KOLVANE_CROSS_TRIPLET}-g++)
# Debian's multiarch folders (/usr/lib/<triplet>) for libraries installed as
# package:arch, beside the cross toolchain's own sysroot.
set(CMAKE_LIBRARY_ARCHITECTURE ${KOLVANE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${KOLVANE_CROSS_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's own architecture (amd64 on amd64) has no separate sysroot: qemu
# then uses the host's libraries.
if(IS_DIRECTORY /usr/${KOLVANE_CROSS_TRIPLET}/lib)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KOLVANE_QEMU} -L /usr/${KOLVANE_CROSS_TRIPLET})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KOLVANE_QEMU})
endif()

# Find modules ask pkg-config first (FindGLUT does); it must read the target
# architecture's .pc files from Debian's multiarch folder, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${KOLVANE_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
