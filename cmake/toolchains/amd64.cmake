# SPDX-License-Identifier: MIT
# Debian amd64: 64-bit x86. Its base set has no fused multiply-add; -march=native
# on a newer CPU adds it.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KOLVANE_CROSS_TRIPLET x86_64-linux-gnu)
set(KOLVANE_QEMU qemu-x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
