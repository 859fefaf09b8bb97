# SPDX-License-Identifier: MIT
# WebAssembly for the browser, with Debian's emscripten (package emscripten,
# 3.1.6), on top of its own platform file. The program runs on WebGL through
# emscripten's GLUT and legacy-GL emulation (web/); the unit and golden tests
# run under node, so ctest runs them as it runs a native build's.
set(KOLVANE_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Emscripten's installation")

# emscripten's JavaScript optimiser needs acorn, which Debian installs in
# /usr/share/nodejs, outside node's own search path. emcc runs node for the
# link step (and at -O2 and above for the optimiser), so the compiler and
# linker run with it.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# The tests run under node. Set here, because emscripten's platform file only
# picks node without options, and emcmake's default adds
# --experimental-wasm-threads, which node 18 and later reject. Node 18 and
# later have fetch(), which emscripten 3.1.6's start-up then tries to load
# the .wasm with, by file name; without it the glue reads the file itself.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

include(${KOLVANE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
