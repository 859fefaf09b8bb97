// SPDX-License-Identifier: MIT
// Compiled for AVX-512, as the render pass's AVX-512 path is (floor_avx.cpp
// says why its lanes are its own).
#include "floor.h"

#if defined(KOLVANE_WIDE_LANES)

#include "floor_issue.h"
#include "lanes.h"

namespace {
struct Avx512 {};
}  // namespace

void issueFloorAvx512(const OperationCounts& counts) {
    static FloorInputs<Lanes<8, Avx512>> inputs;
    issueFloorOf(counts, inputs);
}

#else

void issueFloorAvx512(const OperationCounts& /*counts*/) {}

#endif
