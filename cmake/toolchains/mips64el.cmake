# SPDX-License-Identifier: MIT
# Debian mips64el: 64-bit little-endian MIPS, n64 ABI. Its multiply-adds at
# Debian's baseline (MIPS64r2) give the same digests as separate operations.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(KOLVANE_CROSS_TRIPLET mips64el-linux-gnuabi64)
set(KOLVANE_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
