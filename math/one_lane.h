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

// The type of a comparison's result: bool for one ray, a lane mask for lanes.
// Value-initialised, it holds in no lane.
template <typename Real>
struct MaskType {
    using Type = bool;
};

template <typename Real>
using MaskOf = typename MaskType<Real>::Type;

inline double select(bool mask, double ifTrue, double ifFalse) { return mask ? ifTrue : ifFalse; }

// Masks combined: for lanes each lane's own, for one ray the bools.
inline bool both(bool a, bool b) { return a && b; }

inline bool either(bool a, bool b) { return a || b; }

// The value where the mask holds, 0.0 elsewhere.
inline double keepWhere(bool mask, double value) { return mask ? value : 0.0; }

inline bool none(bool mask) { return !mask; }

inline bool all(bool mask) { return mask; }

inline double lane(double value, int /*index*/) { return value; }

inline bool lane(bool mask, int /*index*/) { return mask; }

inline void setLane(double& value, int /*index*/, double laneValue) { value = laneValue; }
