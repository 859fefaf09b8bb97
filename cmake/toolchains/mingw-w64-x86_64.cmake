# SPDX-License-Identifier: MIT
# 64-bit Windows, with Debian's MinGW-w64 cross compiler (package
# g++-mingw-w64-x86-64-posix). The posix variant, not the win32 one: its
# C++ runtime has std::thread, which GoogleTest needs.
#
# Binaries built with it run under Wine through tools/windows/wine.sh, which
# keeps Wine's prefix and every file Wine writes inside the build folder, so
# ctest and gtest_discover_tests run the tests as Windows programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KOLVANE_CROSS_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KOLVANE_CROSS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOLVANE_CROSS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KOLVANE_CROSS_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KOLVANE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static C, C++ and thread runtimes: the programs then import only DLLs that
# every Windows has, and run from any folder without MinGW's DLLs beside them.
#
# With CRT_fp8.o the C runtime's start-up calls msvcrt.dll's _fpreset, which
# sets the x87 unit to 53-bit (double) precision, the 64-bit Windows default,
# instead of MinGW's own, which sets 64 bits. MinGW's sqrt runs on the x87
# unit: at 64 bits it rounds twice, first to 64 bits, then to the double it
# returns, and is one unit in the last place off for some inputs. At 53 bits
# it rounds once, like the SSE2 instruction that GCC puts inline when it
# optimises. So every optimisation level gives the same doubles; at -O0 every
# sqrt is that library call.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${CMAKE_FIND_ROOT_PATH}/lib/CRT_fp8.o")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../tools/windows/wine.sh)
