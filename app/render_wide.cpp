// SPDX-License-Identifier: MIT
// One of the render pass's wider paths (render_wide.h): this file is compiled
// once for AVX2 and once for AVX-512, each time the only file compiled for
// that instruction set, and names its entry point by KOLVANE_WIDE_ENTRY.
#include "render_wide.h"

#include "chains.h"
#include "lane_pair.h"
#include "lanes.h"

namespace {

// Everything this file compiles is an instance over this lane type, which is
// each compilation's own (an unnamed namespace's), or a call into the rest of
// the program: no baseline function can end up linked in a wider form, nor
// the other way round. The processor check is the baseline's code
// (render_wide_check.cpp).
struct WideTarget {};

#if defined(__AVX512F__)
// Thirty-two lanes in each of the two groups: four registers' worth, whose
// chains the processor overlaps.
using WideLanes = LanePair<LanePair<Lanes<8, WideTarget>>>;
#else
// Eight lanes in each of the two groups: two registers' worth.
using WideLanes = LanePair<Lanes<4, WideTarget>>;
#endif

}  // namespace

void KOLVANE_WIDE_ENTRY(const Vector& origin, PixelRays& rays) {
    traceChains<WideLanes>(origin, rays);
}
