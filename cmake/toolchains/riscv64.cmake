# SPDX-License-Identifier: MIT
# Debian riscv64: 64-bit RISC-V (RV64GC), whose D extension has fused multiply-add.
# Not a Debian 12 release architecture, but its cross compiler is packaged.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(KOLVANE_CROSS_TRIPLET riscv64-linux-gnu)
set(KOLVANE_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
