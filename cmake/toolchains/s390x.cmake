# SPDX-License-Identifier: MIT
# Debian s390x: 64-bit IBM Z, which has fused multiply-add in its base set.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(KOLVANE_CROSS_TRIPLET s390x-linux-gnu)
set(KOLVANE_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
