// SPDX-License-Identifier: MIT
// Compiled for AVX2, as the render pass's AVX2 path is; its lanes are a type
// of this file's own, so that nothing compiled here is linked in place of
// another file's code.
#include "floor.h"

#if defined(KOLVANE_WIDE_LANES)

#include "floor_issue.h"
#include "lanes.h"

namespace {
struct Avx {};
}  // namespace

void issueFloorAvx(const OperationCounts& counts) {
    static FloorInputs<Lanes<4, Avx>> inputs;
    issueFloorOf(counts, inputs);
}

#else

void issueFloorAvx(const OperationCounts& /*counts*/) {}

#endif
