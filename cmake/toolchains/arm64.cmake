# SPDX-License-Identifier: MIT
# Debian arm64: 64-bit ARMv8, which has fused multiply-add in its base set.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KOLVANE_CROSS_TRIPLET aarch64-linux-gnu)
set(KOLVANE_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
