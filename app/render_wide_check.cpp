// SPDX-License-Identifier: MIT
#include "render_wide.h"

// Compiled for the baseline, since it runs before anyone knows what the
// processor has.
#if defined(KOLVANE_WIDE_LANES)

bool avx2LanesAvailable() { return __builtin_cpu_supports("avx2") != 0; }

bool avx512LanesAvailable() { return __builtin_cpu_supports("avx512f") != 0; }

#else

bool avx2LanesAvailable() { return false; }

bool avx512LanesAvailable() { return false; }

// Never called, since neither path is available; render_wide.cpp is not
// compiled here.
void traceChainsAvx2(const Vector& /*origin*/, PixelRays& /*rays*/) {}

void traceChainsAvx512(const Vector& /*origin*/, PixelRays& /*rays*/) {}

#endif
