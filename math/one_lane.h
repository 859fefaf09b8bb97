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
// A constant expression: clang-tidy 14 takes a variable template for one
// initialised at run time.
// NOLINTNEXTLINE(bugprone-dynamic-static-initializers)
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

// The vector a lane type is made of (a pair of lane types is two of its
// halves' vectors): for one ray its own type.
template <typename Real>
struct UnitType {
    using Type = Real;
};

template <typename Real>
using UnitOf = typename UnitType<Real>::Type;

// The type of a lane type's whole numbers of 64 bits, one in each lane
// (shifted, masked and or-ed as unsigned integers): for one ray a plain one.
template <typename Real>
struct WordsType {
    using Type = unsigned long long;
};

template <typename Real>
using WordsOf = typename WordsType<Real>::Type;

// 2^52: a whole number from -2^51 to 2^51 added to it gives a double whose
// low bits are the number's (two's complement), with no rounding; those bits
// or-ed into its bits and 2^52 taken away give back the number. The lanes
// have no conversion of 64-bit integers on SSE2 and AVX2; this takes one
// addition.
constexpr double WHOLE_NUMBER_OFFSET = 4503599627370496.0;
constexpr unsigned long long WHOLE_NUMBER_OFFSET_BITS = 0x4330000000000000ULL;

template <typename Real>
inline unsigned long long wholeNumberBits(const Real& whole) {
    const double offset = lane(whole, 0) + WHOLE_NUMBER_OFFSET;
    unsigned long long bits = 0;
    std::memcpy(&bits, &offset, sizeof bits);
    return bits;
}

template <typename Real>
inline Real wholeNumbers(unsigned long long small) {
    const unsigned long long bits = small | WHOLE_NUMBER_OFFSET_BITS;
    double offset = 0.0;
    std::memcpy(&offset, &bits, sizeof offset);
    return Real(offset - WHOLE_NUMBER_OFFSET);
}

// The entry of a table of four doubles that the number 0 to 3 names.
template <typename Real>
inline Real pickOfFour(const double* table, unsigned long long index) {
    return Real(table[index]);
}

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

template <typename Lane>
inline Lane loadLanes(const double* in) {
    static_assert(sizeof(Lane) == LANES<Lane> * sizeof(double), "lanes side by side");
    Lane lanes;
    std::memcpy(static_cast<void*>(&lanes), in, sizeof lanes);
    return lanes;
}

// The same for the words of a lane type (WordsOf), lane i at the i-th word.
template <typename Words>
inline void storeWords(const Words& words, unsigned long long* out) {
    static_assert(sizeof(Words) % sizeof(unsigned long long) == 0, "words side by side");
    std::memcpy(out, &words, sizeof words);
}

template <typename Words>
inline Words loadWords(const unsigned long long* in) {
    static_assert(sizeof(Words) % sizeof(unsigned long long) == 0, "words side by side");
    Words words;
    std::memcpy(static_cast<void*>(&words), in, sizeof words);
    return words;
}
