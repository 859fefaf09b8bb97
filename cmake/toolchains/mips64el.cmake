# SPDX-License-Identifier: MIT
# Debian mips64el: 64-bit little-endian MIPS, n64 ABI. Debian's baseline (MIPS64r2)
# has no fused multiply-add: built without -ffp-contract=off it gives the
# same digests.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(KOLVANE_CROSS_TRIPLET mips64el-linux-gnuabi64)
set(KOLVANE_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
