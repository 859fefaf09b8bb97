// SPDX-License-Identifier: MIT
#pragma once

// Under an address-space limit (ulimit -v) too small for Mesa's software
// renderer, llvmpipe, Mesa either cannot load its driver, and says so, or
// loads it and then crashes when an allocation fails: std::bad_alloc's
// abort, a double free, SIGSEGV, in glXCreateNewContext or in the first
// glDrawPixels. Before glutInit, with the program's own libraries mapped
// and nothing of Mesa's driver yet, a limit that leaves less room than the
// driver takes ends the program with a message that says how far to raise
// it, and status 1.
void endUnlessTheRendererHasRoom();
