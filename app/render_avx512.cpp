// SPDX-License-Identifier: MIT
#include "render_wide.h"

#if defined(KOLVANE_WIDE_LANES)

#include "chains.h"
#include "lane_pair.h"
#include "lanes.h"

namespace {

// As in render_avx2.cpp: this file's lanes are its own type, so that nothing
// compiled here for AVX-512 is linked in place of another file's code.
struct Avx512 {};
// Thirty-two lanes in each of the two groups: four registers' worth, whose
// chains the processor overlaps.
using Avx512Lanes = LanePair<LanePair<Lanes<8, Avx512>>>;

}  // namespace

void traceChainsAvx512(const Vector& origin, PixelRays& rays) {
    traceChains<Avx512Lanes>(origin, rays);
}

#else

void traceChainsAvx512(const Vector& /*origin*/, PixelRays& /*rays*/) {}

#endif
