# SPDX-License-Identifier: MIT
# Debian ppc64el: 64-bit little-endian POWER8, which has fused multiply-add in its
# base set.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(KOLVANE_CROSS_TRIPLET powerpc64le-linux-gnu)
set(KOLVANE_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
