# SPDX-License-Identifier: MIT
# Debian armel: 32-bit ARM with soft-float: every double operation is a library
# call, so a render under qemu takes about half a minute.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(KOLVANE_CROSS_TRIPLET arm-linux-gnueabi)
set(KOLVANE_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
