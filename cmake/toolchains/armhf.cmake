# SPDX-License-Identifier: MIT
# Debian armhf: 32-bit ARMv7 with VFPv3-D16 hardware floating point, which has
# fused multiply-add only from VFPv4 on, so Debian's baseline does not use it.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(KOLVANE_CROSS_TRIPLET arm-linux-gnueabihf)
set(KOLVANE_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
