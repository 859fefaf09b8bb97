// SPDX-License-Identifier: MIT
#include "address_space.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned long KIB = 1024;

// What Mesa's llvmpipe maps beyond what the program has mapped before
// glutInit, in one thread (platform_x11.cpp keeps it to one under a limit):
// its driver and LLVM, their heap, the GL context, the shader cache and the
// first frame's compiled shaders. Debian 13's Mesa 25 with LLVM 19 needs
// more than Debian 12's Mesa 22.3 with LLVM 15; this is the larger, with a
// little to spare, since one package serves both. How it was measured:
// docs/testing.md.
constexpr unsigned long RENDERER_NEEDS_KIB = 246 * KIB;

// The process's mapped address space now, as RLIMIT_AS counts it; 0 if
// /proc cannot tell.
unsigned long mappedKib() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    return read ? pages * (static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) / KIB) : 0;
}

}  // namespace

void endUnlessTheRendererHasRoom() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return;
    }
    const unsigned long mapped = mappedKib();
    if (mapped == 0) {
        return;
    }
    const unsigned long limitKib = limit.rlim_cur / KIB;
    const unsigned long neededKib = mapped + RENDERER_NEEDS_KIB;
    if (limitKib >= neededKib) {
        return;
    }
    std::fprintf(stderr,
                 "kolvane: the address-space limit of %lu KiB (ulimit -v) is too small for "
                 "Mesa's software renderer; it needs about %lu KiB (ulimit -v %lu)\n",
                 limitKib, neededKib, neededKib);
    std::exit(EXIT_FAILURE);
}
