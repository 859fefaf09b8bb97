// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <type_traits>

#include "one_lane.h"

// Doubles that count the square roots and divisions done with them. The ray
// maths is written over the number type, so the render pass's own code, run
// one lane at a time with these types, counts exactly the operations a render
// needs, in two designs:
//
// - Counted is one ray as trace follows it: its intersection skips the roots
//   where its discriminant rules out a hit, and a ray that leaves the scene
//   takes no normal.
// - CountedLane is one lane of many: where the code asks whether no lane
//   needs a piece of work (none), some other lane of a group nearly always
//   does, and the lanes code takes no such branch at all, so the answer is
//   always no (and to whether all lanes hold, no as well). Every lane then
//   takes every sphere's root and, at the step that misses, a normal and a
//   mirror direction that nothing reads: what the lanes design issues for
//   each ray, whatever the width and the groups.
struct OperationCounts {
    long long roots = 0;
    long long divisions = 0;
};

inline OperationCounts counted;

// A comparison's result for CountedLane: the lane's own answer, which all
// and none never take for the whole group's.
struct LaneOfManyMask {
    bool holds = false;
};

template <bool IN_LANES>
struct CountedNumber {
    using Mask = typename std::conditional<IN_LANES, LaneOfManyMask, bool>::type;
    double value = 0.0;

    CountedNumber() = default;
    // As a double converts.
    CountedNumber(double v) : value(v) {}  // NOLINT(google-explicit-constructor)

    // Friends defined here, so that a double on either side converts as it
    // does for the double operators.
    friend CountedNumber operator+(const CountedNumber& a, const CountedNumber& b) {
        return a.value + b.value;
    }
    friend CountedNumber operator-(const CountedNumber& a, const CountedNumber& b) {
        return a.value - b.value;
    }
    friend CountedNumber operator-(const CountedNumber& a) { return -a.value; }
    friend CountedNumber operator*(const CountedNumber& a, const CountedNumber& b) {
        return a.value * b.value;
    }
    friend CountedNumber operator/(const CountedNumber& a, const CountedNumber& b) {
        ++counted.divisions;
        return a.value / b.value;
    }
    // A division by a constant (the intersection's halving of its roots, a
    // double in the code) is issued by the compiler as a multiplication where
    // that is exact, by a power of two: it is no division then.
    friend CountedNumber operator/(const CountedNumber& a, const double& constant) {
        int exponent = 0;
        if (std::frexp(constant, &exponent) != 0.5) {
            ++counted.divisions;
        }
        return a.value / constant;
    }
    friend CountedNumber sqrt(const CountedNumber& a) {
        ++counted.roots;
        return std::sqrt(a.value);
    }
    friend Mask operator<(const CountedNumber& a, const CountedNumber& b) {
        return Mask{a.value < b.value};
    }
    friend Mask operator>(const CountedNumber& a, const CountedNumber& b) {
        return Mask{a.value > b.value};
    }
    friend Mask operator==(const CountedNumber& a, const CountedNumber& b) {
        return Mask{a.value == b.value};
    }
    friend Mask operator!=(const CountedNumber& a, const CountedNumber& b) {
        return Mask{a.value != b.value};
    }
    friend CountedNumber select(const Mask& mask, const CountedNumber& ifTrue,
                                const CountedNumber& ifFalse) {
        return holdsIn(mask) ? ifTrue : ifFalse;
    }
    friend CountedNumber keepWhere(const Mask& mask, const CountedNumber& value) {
        return holdsIn(mask) ? value : CountedNumber(0.0);
    }
    friend double lane(const CountedNumber& a, int /*index*/) { return a.value; }
    friend void setLane(CountedNumber& a, int /*index*/, double value) { a.value = value; }

private:
    static bool holdsIn(bool mask) { return mask; }
    static bool holdsIn(const LaneOfManyMask& mask) { return mask.holds; }
};

using Counted = CountedNumber<false>;
using CountedLane = CountedNumber<true>;

template <>
struct MaskType<CountedLane> {
    using Type = LaneOfManyMask;
};

inline LaneOfManyMask operator!(const LaneOfManyMask& a) { return {!a.holds}; }
inline LaneOfManyMask both(const LaneOfManyMask& a, const LaneOfManyMask& b) {
    return {a.holds && b.holds};
}
inline LaneOfManyMask either(const LaneOfManyMask& a, const LaneOfManyMask& b) {
    return {a.holds || b.holds};
}
inline bool none(const LaneOfManyMask& /*mask*/) { return false; }
inline bool all(const LaneOfManyMask& /*mask*/) { return false; }
inline bool lane(const LaneOfManyMask& mask, int /*index*/) { return mask.holds; }
inline unsigned long long laneBits(const LaneOfManyMask& mask) { return mask.holds ? 1 : 0; }
