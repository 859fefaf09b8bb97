// SPDX-License-Identifier: MIT
#pragma once

#include "counted.h"

// The square roots and divisions of one render, counted by running the
// render pass's own code with a number type that counts them (counted.h):
// - the reference's, one ray at a time as trace takes them (Counted);
// - the lanes design's, one lane of many (CountedLane): every sphere's root
//   at every step of every ray, and a normal and a mirror direction at the
//   step that misses too.
// Counted once and kept; both are {-1, -1} if the counted render does not
// give the known picture.
OperationCounts referenceCounts();
OperationCounts lanesCounts();
