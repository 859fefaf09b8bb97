// SPDX-License-Identifier: MIT
#include "render_wide.h"

#if defined(KOLVANE_AVX2_LANES)

// Compiled for the baseline, since it runs before anyone knows whether the
// processor has AVX2.
bool wideLanesAvailable() { return __builtin_cpu_supports("avx2") != 0; }

#endif
