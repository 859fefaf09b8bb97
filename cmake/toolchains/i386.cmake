# SPDX-License-Identifier: MIT
# Debian i386: 32-bit x86. The flags target adds SSE2 arithmetic, which the
# x87 default would round twice without.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KOLVANE_CROSS_TRIPLET i686-linux-gnu)
set(KOLVANE_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
