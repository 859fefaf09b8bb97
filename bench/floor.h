// SPDX-License-Identifier: MIT
#pragma once

#include "counted.h"

// What a render costs at the least, at each vector width: its square roots
// and divisions (floor_counts.h), issued independently of one another, as
// many at a time as a register of that width holds. The render's chains of
// hits make most of them wait for one another; the floor is what they would
// take if none waited, so each path of the render pass is set against the
// floor of its own width. Issued with the reference's counts it is the
// floor of the picture; with the lanes design's, the floor of that design,
// so that a path's time over it is its execution's alone.
enum class FloorWidth { SCALAR, SSE2, AVX, AVX512 };

// Whether this build and processor issue at that width: SCALAR is one double
// at a time, SSE2 the two lanes every amd64 processor has (NEON on arm64),
// AVX four and AVX-512 eight where the processor has them.
bool floorWidthAvailable(FloorWidth width);

// Issues these roots and divisions once at that width, which must be
// available.
void issueFloor(FloorWidth width, const OperationCounts& counts);

// The same at one width: floor_width.cpp, compiled once for each width with
// that width's instruction set (bench/CMakeLists.txt).
template <FloorWidth WIDTH>
void issueFloorAt(const OperationCounts& counts);

template <>
void issueFloorAt<FloorWidth::SCALAR>(const OperationCounts& counts);
template <>
void issueFloorAt<FloorWidth::SSE2>(const OperationCounts& counts);
template <>
void issueFloorAt<FloorWidth::AVX>(const OperationCounts& counts);
template <>
void issueFloorAt<FloorWidth::AVX512>(const OperationCounts& counts);
