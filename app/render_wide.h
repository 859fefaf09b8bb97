// SPDX-License-Identifier: MIT
#pragma once

#include "render.h"
#include "vector.h"

// The render pass's wider paths, for amd64 processors with AVX2 (four lanes)
// or AVX-512 (eight). Each has a file of its own, the only one compiled for
// that instruction set, so that the rest of the program runs on any amd64
// processor; a path is taken only where the processor has its instructions.

// Whether this build has the path and the processor runs it.
bool avx2LanesAvailable();
bool avx512LanesAvailable();

// traceChains with four lanes of AVX2, or eight of AVX-512; call each only
// where it is available.
void traceChainsAvx2(const Vector& origin, PixelRays& rays);
void traceChainsAvx512(const Vector& origin, PixelRays& rays);
