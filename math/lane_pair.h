// SPDX-License-Identifier: MIT
#pragma once

#include "lanes.h"
#include "one_lane.h"

// Two lane types side by side as one of twice the width: every operation is
// done on both halves. The halves' chains do not depend on each other, so
// the processor works on one while the other waits for its square roots and
// divisions; each half stays in registers of the target's own width, where a
// vector type wider than the target's would be split through memory.
template <typename Half>
struct LanePair {
    // Lanes 0 to LANES<Half> - 1 of the pair; high holds the ones after them. lane, setLane and
    // laneBits all number the lanes this way, so they must change together.
    Half low;
    Half high;

    // With Lanes as the half, a pair declared without an initializer holds indeterminate values:
    // fill every lane, by assignment or setLane, before using it in arithmetic.
    LanePair() = default;
    // The same value in every lane.
    LanePair(double value) : low(value), high(value) {}  // NOLINT(google-explicit-constructor)
    // Not explicit, because the operators below return a braced pair of halves and rely on this
    // constructor to join them.
    LanePair(const Half& lowHalf, const Half& highHalf) : low(lowHalf), high(highHalf) {}
};

// The answer of a pair's comparison, kept as the halves' own masks so that each can go straight
// back into its half's select or keepWhere.
template <typename HalfMask>
struct LanePairMask {
    HalfMask low;
    HalfMask high;
};

// Follows nesting: a pair of Lanes<4> counts 8, and a pair of such pairs 16.
template <typename Half>
struct LaneCount<LanePair<Half>> {
    static constexpr int VALUE = 2 * LANES<Half>;
};

// lane and laneBits split a mask by this count, so it has to agree with the count of the pair that
// was compared.
template <typename HalfMask>
struct LaneCount<LanePairMask<HalfMask>> {
    static constexpr int VALUE = 2 * LANES<HalfMask>;
};

template <typename Half>
struct MaskType<LanePair<Half>> {
    using Type = LanePairMask<MaskOf<Half>>;
};

// The half's unit passed on unchanged, not paired, so a pair of pairs names the innermost half's.
template <typename Half>
struct UnitType<LanePair<Half>> {
    using Type = UnitOf<Half>;
};

// The whole numbers of a pair's lanes (WordsOf), half by half.
template <typename HalfWords>
struct LanePairWords {
    HalfWords low;
    HalfWords high;
};

template <typename Half>
struct WordsType<LanePair<Half>> {
    using Type = LanePairWords<WordsOf<Half>>;
};

// Both halves shift by the same count, and no bit moves from one lane into the next.
template <typename HalfWords>
inline LanePairWords<HalfWords> operator<<(const LanePairWords<HalfWords>& a, int bits) {
    return {a.low << bits, a.high << bits};
}
template <typename HalfWords>
inline LanePairWords<HalfWords> operator>>(const LanePairWords<HalfWords>& a, int bits) {
    return {a.low >> bits, a.high >> bits};
}
template <typename HalfWords>
inline LanePairWords<HalfWords> operator|(const LanePairWords<HalfWords>& a,
                                          const LanePairWords<HalfWords>& b) {
    return {a.low | b.low, a.high | b.high};
}
// The one word of bits is applied to each lane, not spread over them.
template <typename HalfWords>
inline LanePairWords<HalfWords> operator&(const LanePairWords<HalfWords>& a,
                                          unsigned long long bits) {
    return {a.low & bits, a.high & bits};
}
template <typename Half>
inline LanePairWords<WordsOf<Half>> wholeNumberBits(const LanePair<Half>& whole) {
    return {wholeNumberBits(whole.low), wholeNumberBits(whole.high)};
}
// The caller has to name Lane, since the words alone do not say which pair of doubles to return.
// Half is read from the type of Lane's low member; the Lane() inside decltype is never run.
template <typename Lane, typename HalfWords>
inline Lane wholeNumbers(const LanePairWords<HalfWords>& small) {
    using Half = decltype(Lane().low);
    return {wholeNumbers<Half>(small.low), wholeNumbers<Half>(small.high)};
}

template <typename Lane, typename HalfWords>
inline Lane pickOfFour(const double* table, const LanePairWords<HalfWords>& index) {
    using Half = decltype(Lane().low);
    // Both halves read the same four entries, so an index in the high half also runs from 0 to 3
    // and is not offset by the half's width.
    return {pickOfFour<Half>(table, index.low), pickOfFour<Half>(table, index.high)};
}

template <typename Half>
inline LanePair<Half> operator+(const LanePair<Half>& a, const LanePair<Half>& b) {
    return {a.low + b.low, a.high + b.high};
}
template <typename Half>
inline LanePair<Half> operator-(const LanePair<Half>& a, const LanePair<Half>& b) {
    return {a.low - b.low, a.high - b.high};
}
template <typename Half>
inline LanePair<Half> operator*(const LanePair<Half>& a, const LanePair<Half>& b) {
    return {a.low * b.low, a.high * b.high};
}
template <typename Half>
inline LanePair<Half> operator/(const LanePair<Half>& a, const LanePair<Half>& b) {
    return {a.low / b.low, a.high / b.high};
}
template <typename Half>
inline LanePair<Half> operator-(const LanePair<Half>& a) {
    return {-a.low, -a.high};
}
// A double or an integer stands for the same value in every lane.
template <typename Half>
inline LanePair<Half> operator*(const double& k, const LanePair<Half>& a) {
    // Widened by hand, because template deduction does not try the converting constructor on a
    // plain double.
    return LanePair<Half>(k) * a;
}
template <typename Half>
inline LanePair<Half> operator-(const LanePair<Half>& a, const double& k) {
    // The order matters here: the double is what is taken away, and there is no overload with it
    // on the left.
    return a - LanePair<Half>(k);
}
template <typename Half>
inline LanePair<Half> operator/(const LanePair<Half>& a, const double& k) {
    return a / LanePair<Half>(k);
}

template <typename Half>
inline LanePair<Half> sqrt(const LanePair<Half>& a) {
    return {sqrt(a.low), sqrt(a.high)};
}

// A lane holding a NaN answers false to <, > and ==, and true to !=, without affecting its
// neighbours.
template <typename Half>
inline LanePairMask<MaskOf<Half>> operator<(const LanePair<Half>& a, const LanePair<Half>& b) {
    return {a.low < b.low, a.high < b.high};
}
template <typename Half>
inline LanePairMask<MaskOf<Half>> operator>(const LanePair<Half>& a, const LanePair<Half>& b) {
    return {a.low > b.low, a.high > b.high};
}
template <typename Half>
inline LanePairMask<MaskOf<Half>> operator==(const LanePair<Half>& a, const LanePair<Half>& b) {
    return {a.low == b.low, a.high == b.high};
}
template <typename Half>
inline LanePairMask<MaskOf<Half>> operator!=(const LanePair<Half>& a, const LanePair<Half>& b) {
    return {a.low != b.low, a.high != b.high};
}
template <typename Half>
inline LanePairMask<MaskOf<Half>> operator<(const LanePair<Half>& a, const double& b) {
    return a < LanePair<Half>(b);
}
template <typename Half>
inline LanePairMask<MaskOf<Half>> operator>(const LanePair<Half>& a, const double& b) {
    return a > LanePair<Half>(b);
}
template <typename Half>
inline LanePairMask<MaskOf<Half>> operator!=(const LanePair<Half>& a, const double& b) {
    return a != LanePair<Half>(b);
}

template <typename HalfMask>
inline LanePairMask<HalfMask> operator!(const LanePairMask<HalfMask>& a) {
    return {!a.low, !a.high};
}
template <typename HalfMask>
inline LanePairMask<HalfMask> both(const LanePairMask<HalfMask>& a,
                                   const LanePairMask<HalfMask>& b) {
    return {both(a.low, b.low), both(a.high, b.high)};
}
template <typename HalfMask>
inline LanePairMask<HalfMask> either(const LanePairMask<HalfMask>& a,
                                     const LanePairMask<HalfMask>& b) {
    return {either(a.low, b.low), either(a.high, b.high)};
}

// Both values are already worked out in every lane, so a lane's unwanted result, an infinity from
// a division by zero say, is simply not picked.
template <typename Half, typename HalfMask>
inline LanePair<Half> select(const LanePairMask<HalfMask>& mask, const LanePair<Half>& ifTrue,
                             const LanePair<Half>& ifFalse) {
    return {select(mask.low, ifTrue.low, ifFalse.low),
            select(mask.high, ifTrue.high, ifFalse.high)};
}
template <typename Half, typename HalfMask>
inline LanePair<Half> keepWhere(const LanePairMask<HalfMask>& mask, const LanePair<Half>& value) {
    return {keepWhere(mask.low, value.low), keepWhere(mask.high, value.high)};
}
template <typename HalfMask>
inline bool none(const LanePairMask<HalfMask>& mask) {
    // Stops at the low half if a lane holds there; the high half is looked at only when the low
    // one is empty.
    return none(mask.low) && none(mask.high);
}
template <typename HalfMask>
inline bool all(const LanePairMask<HalfMask>& mask) {
    return all(mask.low) && all(mask.high);
}

// The index runs from 0 to 2 * LANES<Half> - 1 and is not checked. With halves of four lanes,
// index 5 is lane 1 of high.
template <typename Half>
inline double lane(const LanePair<Half>& a, int index) {
    constexpr int HALF = LANES<Half>;
    return index < HALF ? lane(a.low, index) : lane(a.high, index - HALF);
}
template <typename HalfMask>
inline bool lane(const LanePairMask<HalfMask>& mask, int index) {
    constexpr int HALF = LANES<HalfMask>;
    return index < HALF ? lane(mask.low, index) : lane(mask.high, index - HALF);
}
// Splits the index as lane does, so lane reads back what was set; the other lanes keep their
// values.
template <typename Half>
inline void setLane(LanePair<Half>& a, int index, double value) {
    constexpr int HALF = LANES<Half>;
    if (index < HALF) {
        setLane(a.low, index, value);
    } else {
        setLane(a.high, index - HALF, value);
    }
}
template <typename HalfMask>
inline unsigned long long laneBits(const LanePairMask<HalfMask>& mask) {
    // Lane i becomes bit i. With halves of four lanes, low lanes 0 and 2 give 5 and high lane 1
    // gives 2; 5 | (2 << 4) is 37, bits 0, 2 and 5. The low half must set no bit at or above its
    // own lane count, or it would pass for a high lane.
    return laneBits(mask.low) | (laneBits(mask.high) << LANES<HalfMask>);
}
