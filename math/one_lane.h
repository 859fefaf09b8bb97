// SPDX-License-Identifier: MIT
#pragma once

#include <cstring>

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

// The lanes a mask holds for as the bits of a number, lane i in bit i.
inline unsigned long long laneBits(bool mask) { return mask ? 1 : 0; }

// Every lane type holds its lanes' doubles side by side in memory, lane i at
// the i-th double (a pair of lane types its low half first): these copy them
// to and from plain doubles, so that a lane is set or read by its index
// without a branch on which half it is in.
template <typename Lane>
inline void storeLanes(const Lane& lanes, double* out) {
    static_assert(sizeof(Lane) == LANES<Lane> * sizeof(double), "lanes side by side");
    std::memcpy(out, &lanes, sizeof lanes);
}

template <typename Lane>
inline void storeLane(Lane& lanes, int index, double value) {
    static_assert(sizeof(Lane) == LANES<Lane> * sizeof(double), "lanes side by side");
    std::memcpy(reinterpret_cast<unsigned char*>(&lanes) + index * sizeof value, &value,
                sizeof value);
}
