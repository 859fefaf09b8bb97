// SPDX-License-Identifier: MIT
#pragma once

#include "render.h"
#include "vector.h"

// The render pass's four-lane path, for amd64 processors with AVX2. Its file
// alone is compiled for AVX2, so that the rest of the program runs on any
// amd64 processor; the path is taken only where the processor has AVX2.

// Whether this build has the four-lane path and the processor runs it.
bool wideLanesAvailable();

// traceChains with four lanes of AVX2; call it only when wideLanesAvailable().
void traceChainsWide(const Vector& origin, PixelRays& rays);
