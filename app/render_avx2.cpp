// SPDX-License-Identifier: MIT
#include "render_wide.h"

#if defined(KOLVANE_WIDE_LANES)

#include "chains.h"
#include "lane_pair.h"
#include "lanes.h"

namespace {

// Everything this file compiles for AVX2 is an instance over this lane type,
// which is this file's own, or a call into the rest of the program: no
// baseline function can end up linked in its AVX2 form, nor the other way
// round. The processor check is the baseline's code (render_wide_check.cpp).
struct Avx2 {};
// Eight lanes in each of the two groups: two registers' worth, whose chains
// the processor overlaps.
using Avx2Lanes = LanePair<Lanes<4, Avx2>>;

}  // namespace

void traceChainsAvx2(const Vector& origin, PixelRays& rays) {
    traceChains<Avx2Lanes>(origin, rays);
}

#else

void traceChainsAvx2(const Vector& /*origin*/, PixelRays& /*rays*/) {}

#endif
