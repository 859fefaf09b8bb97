// SPDX-License-Identifier: MIT
#include "render_wide.h"

#if defined(KOLVANE_AVX2_LANES)

#include "chains.h"
#include "lanes.h"

// Everything this file compiles for AVX2 is an instance over Lanes<4>, which
// nothing else uses, or calls into the rest of the program: no baseline
// function can end up linked in its AVX2 form. The processor check is in the
// baseline's own code (render_wide_check.cpp).
void traceChainsWide(const Vector& origin, PixelRays& rays) { traceChains<Lanes<4>>(origin, rays); }

#else

bool wideLanesAvailable() { return false; }

void traceChainsWide(const Vector& /*origin*/, PixelRays& /*rays*/) {}

#endif
