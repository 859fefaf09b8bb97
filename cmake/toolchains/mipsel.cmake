# SPDX-License-Identifier: MIT
# Debian mipsel: 32-bit little-endian MIPS, o32 ABI. Debian's baseline (MIPS32r2)
# has no fused multiply-add: built without -ffp-contract=off it gives the
# same digests.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(KOLVANE_CROSS_TRIPLET mipsel-linux-gnu)
set(KOLVANE_QEMU qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
