// SPDX-License-Identifier: MIT
#pragma once

#include "counted.h"

// What a render costs at the least, at each vector width: its square roots
// and divisions (as counted, see counted.h), issued independently of one
// another, as many at a time as a register of that width holds. The render's
// chains of hits make most of them wait for one another; the floor is what
// they would take if none waited, so each path of the render pass is set
// against the floor of its own width.
enum class FloorWidth { SCALAR, SSE2, AVX, AVX512 };

// Whether this build and processor issue at that width: SSE2 is the two
// lanes every amd64 processor has (NEON on arm64), AVX four and AVX-512 eight
// where the processor has them.
bool floorWidthAvailable(FloorWidth width);

// Issues the render's roots and divisions once at that width, which must be
// available.
void issueFloor(FloorWidth width, const OperationCounts& counts);

// The same for each width, in files of their own compiled for it.
void issueFloorScalar(const OperationCounts& counts);
void issueFloorSse2(const OperationCounts& counts);
void issueFloorAvx(const OperationCounts& counts);
void issueFloorAvx512(const OperationCounts& counts);
