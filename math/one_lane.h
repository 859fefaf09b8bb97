// SPDX-License-Identifier: MIT
#pragma once

// The lane operations for a plain double and its bool masks: one ray is a
// lane type of one lane, so that the maths written for lanes (lanes.h) is the
// same code that traces a single ray.

template <typename Real>
struct LaneCount {
    static constexpr int VALUE = 1;
};

template <typename Real>
constexpr int LANES = LaneCount<Real>::VALUE;

inline double select(bool mask, double ifTrue, double ifFalse) { return mask ? ifTrue : ifFalse; }

// The value where the mask holds, 0.0 elsewhere.
inline double keepWhere(bool mask, double value) { return mask ? value : 0.0; }

inline bool none(bool mask) { return !mask; }

inline bool all(bool mask) { return mask; }

inline double lane(double value, int /*index*/) { return value; }

inline bool lane(bool mask, int /*index*/) { return mask; }

inline void setLane(double& value, int /*index*/, double laneValue) { value = laneValue; }
