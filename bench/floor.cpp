// SPDX-License-Identifier: MIT
#include "floor.h"

#include <cmath>

#include "floor_issue.h"
#include "lanes.h"
#include "render_wide.h"

bool floorWidthAvailable(FloorWidth width) {
    switch (width) {
        case FloorWidth::SCALAR:
        case FloorWidth::SSE2:
            return true;
        case FloorWidth::AVX:
            return avx2LanesAvailable();
        case FloorWidth::AVX512:
            return avx512LanesAvailable();
    }
    return false;
}

void issueFloor(FloorWidth width, const OperationCounts& counts) {
    switch (width) {
        case FloorWidth::SCALAR:
            issueFloorScalar(counts);
            break;
        case FloorWidth::SSE2:
            issueFloorSse2(counts);
            break;
        case FloorWidth::AVX:
            issueFloorAvx(counts);
            break;
        case FloorWidth::AVX512:
            issueFloorAvx512(counts);
            break;
    }
}

void issueFloorScalar(const OperationCounts& counts) {
    static FloorInputs<double> inputs;
    issueFloorOf(counts, inputs);
}

void issueFloorSse2(const OperationCounts& counts) {
    static FloorInputs<Lanes<2>> inputs;
    issueFloorOf(counts, inputs);
}
