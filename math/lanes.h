// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>

#include "one_lane.h"

#if defined(__SSE2__) || defined(__AVX__)
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

// K doubles side by side, one per ray, in the compiler's vector types: every
// operation works on each lane on its own and rounds it exactly as the same
// double operation would (IEEE 754 asks that of +, -, *, / and the square
// root, and -ffp-contract=off keeps products from fusing with sums). The
// compiler lowers them to SSE2, AVX, NEON or WebAssembly SIMD where the target
// has them, and to one double operation per lane elsewhere.
template <int K>
struct LaneVectors;

template <>
struct LaneVectors<2> {
    typedef double Values __attribute__((vector_size(16)));
    typedef long long Bits __attribute__((vector_size(16)));
    typedef unsigned long long Words __attribute__((vector_size(16)));
};

template <>
struct LaneVectors<4> {
    typedef double Values __attribute__((vector_size(32)));
    typedef long long Bits __attribute__((vector_size(32)));
    typedef unsigned long long Words __attribute__((vector_size(32)));
};

template <>
struct LaneVectors<8> {
    typedef double Values __attribute__((vector_size(64)));
    typedef long long Bits __attribute__((vector_size(64)));
    typedef unsigned long long Words __attribute__((vector_size(64)));
};

// Target tells apart lane types of code compiled for different instruction
// sets: a file compiled for AVX2 gives its lanes a Target of its own, so that
// none of its functions is taken for the baseline's same-named one when the
// program is linked.
template <int K, typename Target = void>
struct Lanes {
    using Values = typename LaneVectors<K>::Values;
    Values values;

    Lanes() = default;
    // The same value in every lane. Written as one vector of K copies, which
    // GCC makes one broadcast; set lane by lane, GCC 12 made it one masked
    // broadcast per lane.
    Lanes(double value)  // NOLINT(google-explicit-constructor): as a double converts
        : Lanes(value, std::make_index_sequence<K>{}) {}
    explicit Lanes(const Values& laneValues) : values(laneValues) {}
    // value in each of the lanes named.
    template <std::size_t... LANE>
    Lanes(double value, std::index_sequence<LANE...> /*lanes*/)
        : values{(static_cast<void>(LANE), value)...} {}
};

// Which lanes a comparison holds for: all bits set in such a lane, none in
// the others, as the vector comparisons make them.
template <int K, typename Target = void>
struct LaneMask {
    using Bits = typename LaneVectors<K>::Bits;
    Bits bits;
};

// A whole number of 64 bits in each lane, beside Lanes<K, Target>'s doubles:
// a lane's own small integers (which sphere a hit is on), shifted and masked
// as the number type's bits.
template <int K, typename Target = void>
struct LaneWords {
    using Words = typename LaneVectors<K>::Words;
    Words words;
};

template <int K, typename Target>
struct WordsType<Lanes<K, Target>> {
    using Type = LaneWords<K, Target>;
};

template <int K, typename Target>
struct LaneCount<LaneWords<K, Target>> {
    static constexpr int VALUE = K;
};

template <int K, typename Target>
inline LaneWords<K, Target> operator<<(const LaneWords<K, Target>& a, int bits) {
    return {a.words << bits};
}
template <int K, typename Target>
inline LaneWords<K, Target> operator>>(const LaneWords<K, Target>& a, int bits) {
    return {a.words >> bits};
}
template <int K, typename Target>
inline LaneWords<K, Target> operator|(const LaneWords<K, Target>& a,
                                      const LaneWords<K, Target>& b) {
    return {a.words | b.words};
}
template <int K, typename Target>
inline LaneWords<K, Target> operator&(const LaneWords<K, Target>& a, unsigned long long bits) {
    return {a.words & bits};
}

// Each lane's whole number, from -2^51 to 2^51, in the low bits of its word
// (wholeNumberBits); and the lanes' doubles of words that small.
template <int K, typename Target>
inline LaneWords<K, Target> wholeNumberBits(const Lanes<K, Target>& whole) {
    using Words = typename LaneWords<K, Target>::Words;
    return {reinterpret_cast<Words>((whole + Lanes<K, Target>(WHOLE_NUMBER_OFFSET)).values)};
}
template <typename Lane, int K, typename Target>
inline Lanes<K, Target> wholeNumbers(const LaneWords<K, Target>& small) {
    using Values = typename Lanes<K, Target>::Values;
    return Lanes<K, Target>(reinterpret_cast<Values>(small.words | WHOLE_NUMBER_OFFSET_BITS)) -
           Lanes<K, Target>(WHOLE_NUMBER_OFFSET);
}

template <int K, typename Target>
struct LaneCount<LaneMask<K, Target>> {
    static constexpr int VALUE = K;
};

template <int K, typename Target>
struct MaskType<Lanes<K, Target>> {
    using Type = LaneMask<K, Target>;
};

template <int K, typename Target>
struct LaneCount<Lanes<K, Target>> {
    static constexpr int VALUE = K;
};

template <int K, typename Target>
inline Lanes<K, Target> operator+(const Lanes<K, Target>& a, const Lanes<K, Target>& b) {
    return Lanes<K, Target>(a.values + b.values);
}
template <int K, typename Target>
inline Lanes<K, Target> operator-(const Lanes<K, Target>& a, const Lanes<K, Target>& b) {
    return Lanes<K, Target>(a.values - b.values);
}
template <int K, typename Target>
inline Lanes<K, Target> operator-(const Lanes<K, Target>& a) {
    return Lanes<K, Target>(-a.values);
}
template <int K, typename Target>
inline Lanes<K, Target> operator*(const Lanes<K, Target>& a, const Lanes<K, Target>& b) {
    return Lanes<K, Target>(a.values * b.values);
}
template <int K, typename Target>
inline Lanes<K, Target> operator/(const Lanes<K, Target>& a, const Lanes<K, Target>& b) {
    return Lanes<K, Target>(a.values / b.values);
}
// A double or an integer on either side stands for the same value in every
// lane; these take it so that templates still find the operator.
template <int K, typename Target>
inline Lanes<K, Target> operator*(const double& k, const Lanes<K, Target>& a) {
    return Lanes<K, Target>(k) * a;
}
template <int K, typename Target>
inline Lanes<K, Target> operator-(const Lanes<K, Target>& a, const double& k) {
    return a - Lanes<K, Target>(k);
}
template <int K, typename Target>
inline Lanes<K, Target> operator/(const Lanes<K, Target>& a, const double& k) {
    return a / Lanes<K, Target>(k);
}

template <int K, typename Target>
inline Lanes<K, Target> sqrt(const Lanes<K, Target>& a) {
#if defined(__AVX512F__)
    if constexpr (K == 8) {
        // Masked with every lane on: GCC 12's _mm512_sqrt_pd starts from an
        // undefined vector, which -Wmaybe-uninitialized takes for a fault.
        return Lanes<K, Target>(_mm512_maskz_sqrt_pd(static_cast<__mmask8>(0xFF), a.values));
    }
#endif
#if defined(__AVX__)
    if constexpr (K == 4) {
        return Lanes<K, Target>(_mm256_sqrt_pd(a.values));
    }
#endif
#if defined(__SSE2__)
    if constexpr (K == 2) {
        return Lanes<K, Target>(_mm_sqrt_pd(a.values));
    }
#elif defined(__aarch64__)
    if constexpr (K == 2) {
        return Lanes<K, Target>(reinterpret_cast<typename Lanes<K, Target>::Values>(
            vsqrtq_f64(reinterpret_cast<float64x2_t>(a.values))));
    }
#elif defined(__wasm_simd128__)
    if constexpr (K == 2) {
        return Lanes<K, Target>(reinterpret_cast<typename Lanes<K, Target>::Values>(
            wasm_f64x2_sqrt(reinterpret_cast<v128_t>(a.values))));
    }
#endif
    Lanes<K, Target> roots;
    if constexpr (K > 2) {
        // Two lanes at a time, where the target's vectors hold two.
        for (int i = 0; i < K; i += 2) {
            const Lanes<2, Target> pair = sqrt(
                Lanes<2, Target>(typename Lanes<2, Target>::Values{a.values[i], a.values[i + 1]}));
            roots.values[i] = pair.values[0];
            roots.values[i + 1] = pair.values[1];
        }
    } else {
        for (int i = 0; i < K; ++i) {
            roots.values[i] = std::sqrt(a.values[i]);
        }
    }
    return roots;
}

// A comparison's lanes as a mask. On SSE2 the compiler is not told that each
// lane is all ones or all zeros: GCC would then take the masks combined from
// it for conditions on 64-bit integers, which SSE2 cannot compare, and work
// them out lane by lane in general registers.
template <int K, typename Target, typename Comparison>
inline LaneMask<K, Target> maskFrom(const Comparison& comparison) {
    auto bits = reinterpret_cast<typename LaneMask<K, Target>::Bits>(comparison);
#if defined(__SSE2__) && !defined(__AVX__)
    if constexpr (K == 2) {
        __asm__("" : "+x"(bits));
    }
#endif
    return {bits};
}

template <int K, typename Target>
inline LaneMask<K, Target> operator<(const Lanes<K, Target>& a, const Lanes<K, Target>& b) {
    return maskFrom<K, Target>(a.values < b.values);
}
template <int K, typename Target>
inline LaneMask<K, Target> operator>(const Lanes<K, Target>& a, const Lanes<K, Target>& b) {
    return maskFrom<K, Target>(a.values > b.values);
}
template <int K, typename Target>
inline LaneMask<K, Target> operator==(const Lanes<K, Target>& a, const Lanes<K, Target>& b) {
    return maskFrom<K, Target>(a.values == b.values);
}
template <int K, typename Target>
inline LaneMask<K, Target> operator!=(const Lanes<K, Target>& a, const Lanes<K, Target>& b) {
    return maskFrom<K, Target>(a.values != b.values);
}
template <int K, typename Target>
inline LaneMask<K, Target> operator<(const Lanes<K, Target>& a, const double& b) {
    return a < Lanes<K, Target>(b);
}
template <int K, typename Target>
inline LaneMask<K, Target> operator>(const Lanes<K, Target>& a, const double& b) {
    return a > Lanes<K, Target>(b);
}
template <int K, typename Target>
inline LaneMask<K, Target> operator!=(const Lanes<K, Target>& a, const double& b) {
    return a != Lanes<K, Target>(b);
}

template <int K, typename Target>
inline LaneMask<K, Target> operator&(const LaneMask<K, Target>& a, const LaneMask<K, Target>& b) {
    return {a.bits & b.bits};
}
template <int K, typename Target>
inline LaneMask<K, Target> operator|(const LaneMask<K, Target>& a, const LaneMask<K, Target>& b) {
    return {a.bits | b.bits};
}
template <int K, typename Target>
inline LaneMask<K, Target> both(const LaneMask<K, Target>& a, const LaneMask<K, Target>& b) {
    return a & b;
}
template <int K, typename Target>
inline LaneMask<K, Target> either(const LaneMask<K, Target>& a, const LaneMask<K, Target>& b) {
    return a | b;
}
template <int K, typename Target>
inline LaneMask<K, Target> operator!(const LaneMask<K, Target>& a) {
    return {~a.bits};
}

// Each lane's value from ifTrue where the mask holds, from ifFalse elsewhere:
// the branch-free form of mask ? ifTrue : ifFalse.
template <int K, typename Target>
inline Lanes<K, Target> select(const LaneMask<K, Target>& mask, const Lanes<K, Target>& ifTrue,
                               const Lanes<K, Target>& ifFalse) {
#if defined(__AVX__)
    // One blend where the and, and-not and or below are three: a mask's lanes
    // are all ones or all zeros, so its sign bits, which the blend reads, say
    // the same.
    if constexpr (K == 4) {
        return Lanes<K, Target>(
            _mm256_blendv_pd(ifFalse.values, ifTrue.values, reinterpret_cast<__m256d>(mask.bits)));
    }
#endif
    using Bits = typename LaneMask<K, Target>::Bits;
    const Bits chosen = (mask.bits & reinterpret_cast<Bits>(ifTrue.values)) |
                        (~mask.bits & reinterpret_cast<Bits>(ifFalse.values));
    return Lanes<K, Target>(reinterpret_cast<typename Lanes<K, Target>::Values>(chosen));
}

// Each lane's value where the mask holds, +0.0 elsewhere: one AND, where a
// select takes three operations.
template <int K, typename Target>
inline Lanes<K, Target> keepWhere(const LaneMask<K, Target>& mask, const Lanes<K, Target>& value) {
    using Values = typename Lanes<K, Target>::Values;
    using Bits = typename LaneMask<K, Target>::Bits;
    return Lanes<K, Target>(
        reinterpret_cast<Values>(mask.bits & reinterpret_cast<Bits>(value.values)));
}

template <int K, typename Target>
inline double lane(const Lanes<K, Target>& a, int index) {
    return a.values[index];
}

template <int K, typename Target>
inline bool lane(const LaneMask<K, Target>& mask, int index) {
    return mask.bits[index] != 0;
}

template <int K, typename Target>
inline void setLane(Lanes<K, Target>& a, int index, double value) {
    a.values[index] = value;
}

template <int K, typename Target>
inline unsigned long long laneBits(const LaneMask<K, Target>& mask) {
#if defined(__AVX512F__)
    if constexpr (K == 8) {
        const auto bits = reinterpret_cast<__m512i>(mask.bits);
        return _mm512_test_epi64_mask(bits, bits);
    }
#endif
#if defined(__AVX__)
    if constexpr (K == 4) {
        return static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(mask.bits)));
    }
#endif
#if defined(__SSE2__)
    if constexpr (K == 2) {
        return static_cast<unsigned>(_mm_movemask_pd(reinterpret_cast<__m128d>(mask.bits)));
    }
#endif
    unsigned long long bits = 0;
    for (int i = 0; i < K; ++i) {
        bits |= static_cast<unsigned long long>(mask.bits[i] != 0) << i;
    }
    return bits;
}

// On amd64 from the sign bits, one instruction, rather than by combining the
// lanes.
template <int K, typename Target>
inline bool none(const LaneMask<K, Target>& mask) {
#if defined(__SSE2__)
    return laneBits(mask) == 0;
#else
    long long any = 0;
    for (int i = 0; i < K; ++i) {
        any |= mask.bits[i];
    }
    return any == 0;
#endif
}

template <int K, typename Target>
inline bool all(const LaneMask<K, Target>& mask) {
#if defined(__SSE2__)
    return laneBits(mask) == (K == 64 ? ~0ULL : (1ULL << K) - 1);
#else
    long long every = -1;
    for (int i = 0; i < K; ++i) {
        every &= mask.bits[i];
    }
    return every != 0;
#endif
}

// Each lane's entry of a table of four doubles, by the number 0 to 3 in its
// word: one permute where the unit has one across its lanes.
template <typename Lane, int K, typename Target>
inline Lanes<K, Target> pickOfFour(const double* table, const LaneWords<K, Target>& index) {
#if defined(__AVX512F__)
    if constexpr (K == 8) {
        // Masked with every lane on, as in sqrt.
        const __m512d entries = _mm512_maskz_loadu_pd(static_cast<__mmask8>(0x0F), table);
        return Lanes<K, Target>(_mm512_maskz_permutexvar_pd(
            static_cast<__mmask8>(0xFF), reinterpret_cast<__m512i>(index.words), entries));
    }
#endif
#if defined(__AVX2__)
    if constexpr (K == 4) {
        // The two halves of entry n are the 32-bit entries 2n and 2n + 1.
        const auto halves = (index.words << 33) | (index.words << 1) | (1ULL << 32);
        return Lanes<K, Target>(
            reinterpret_cast<typename Lanes<K, Target>::Values>(_mm256_permutevar8x32_ps(
                _mm256_castpd_ps(_mm256_loadu_pd(table)), reinterpret_cast<__m256i>(halves))));
    }
#endif
    // Elsewhere each lane's entry loaded by its index: two loads and the
    // indices' moves for a vector of two, where selects would take three
    // operations a sphere.
    Lanes<K, Target> entries;
    for (int i = 0; i < K; ++i) {
        entries.values[i] = table[index.words[i]];
    }
    return entries;
}
