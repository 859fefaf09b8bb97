// SPDX-License-Identifier: MIT
#include "floor.h"

#include "render.h"

bool floorWidthAvailable(FloorWidth width) {
    switch (width) {
        case FloorWidth::SCALAR:
        case FloorWidth::SSE2:
            return true;
        // Where the render pass has a path of that width.
        case FloorWidth::AVX:
            // AVX asks for the AVX2 path because the floor's four-lane code is compiled for AVX2,
            // so a processor with plain AVX alone does not qualify.
            return renderPathAvailable(RenderPath::AVX2);
        case FloorWidth::AVX512:
            return renderPathAvailable(RenderPath::AVX512);
    }
    return false;
}

// Turns the run-time width into a choice of specialisation; availability is not checked here, so
// callers ask floorWidthAvailable first.
void issueFloor(FloorWidth width, const OperationCounts& counts) {
    switch (width) {
        case FloorWidth::SCALAR:
            issueFloorAt<FloorWidth::SCALAR>(counts);
            break;
        case FloorWidth::SSE2:
            issueFloorAt<FloorWidth::SSE2>(counts);
            break;
#if defined(KOLVANE_WIDE_LANES)
        case FloorWidth::AVX:
            issueFloorAt<FloorWidth::AVX>(counts);
            break;
        case FloorWidth::AVX512:
            issueFloorAt<FloorWidth::AVX512>(counts);
            break;
#else
        // Without the wide lanes these widths issue nothing and return at once, so a time taken
        // here would measure no work.
        case FloorWidth::AVX:
        case FloorWidth::AVX512:
            break;
#endif
    }
}
