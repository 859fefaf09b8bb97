// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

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
};

template <>
struct LaneVectors<4> {
    typedef double Values __attribute__((vector_size(32)));
    typedef long long Bits __attribute__((vector_size(32)));
};

template <int K>
struct Lanes {
    using Values = typename LaneVectors<K>::Values;
    Values values;

    Lanes() = default;
    // The same value in every lane.
    Lanes(double value) {  // NOLINT(google-explicit-constructor): as a double converts
        for (int i = 0; i < K; ++i) {
            values[i] = value;
        }
    }
    explicit Lanes(Values laneValues) : values(laneValues) {}
};

// Which lanes a comparison holds for: all bits set in such a lane, none in
// the others, as the vector comparisons make them.
template <int K>
struct LaneMask {
    using Bits = typename LaneVectors<K>::Bits;
    Bits bits;
};

template <int K>
struct LaneCount<Lanes<K>> {
    static constexpr int VALUE = K;
};

template <int K>
inline Lanes<K> operator+(const Lanes<K>& a, const Lanes<K>& b) {
    return Lanes<K>(a.values + b.values);
}
template <int K>
inline Lanes<K> operator-(const Lanes<K>& a, const Lanes<K>& b) {
    return Lanes<K>(a.values - b.values);
}
template <int K>
inline Lanes<K> operator-(const Lanes<K>& a) {
    return Lanes<K>(-a.values);
}
template <int K>
inline Lanes<K> operator*(const Lanes<K>& a, const Lanes<K>& b) {
    return Lanes<K>(a.values * b.values);
}
template <int K>
inline Lanes<K> operator/(const Lanes<K>& a, const Lanes<K>& b) {
    return Lanes<K>(a.values / b.values);
}
// A double or an integer on either side stands for the same value in every
// lane; these take it so that templates still find the operator.
template <int K>
inline Lanes<K> operator*(const double& k, const Lanes<K>& a) {
    return Lanes<K>(k) * a;
}
template <int K>
inline Lanes<K> operator-(const Lanes<K>& a, const double& k) {
    return a - Lanes<K>(k);
}
template <int K>
inline Lanes<K> operator/(const Lanes<K>& a, const double& k) {
    return a / Lanes<K>(k);
}

template <int K>
inline Lanes<K> sqrt(const Lanes<K>& a) {
#if defined(__AVX__)
    if constexpr (K == 4) {
        return Lanes<K>(_mm256_sqrt_pd(a.values));
    }
#endif
#if defined(__SSE2__)
    if constexpr (K == 2) {
        return Lanes<K>(_mm_sqrt_pd(a.values));
    }
#elif defined(__aarch64__)
    if constexpr (K == 2) {
        return Lanes<K>(reinterpret_cast<typename Lanes<K>::Values>(
            vsqrtq_f64(reinterpret_cast<float64x2_t>(a.values))));
    }
#elif defined(__wasm_simd128__)
    if constexpr (K == 2) {
        return Lanes<K>(reinterpret_cast<typename Lanes<K>::Values>(
            wasm_f64x2_sqrt(reinterpret_cast<v128_t>(a.values))));
    }
#endif
    Lanes<K> roots;
    for (int i = 0; i < K; ++i) {
        roots.values[i] = std::sqrt(a.values[i]);
    }
    return roots;
}

template <int K>
inline LaneMask<K> operator<(const Lanes<K>& a, const Lanes<K>& b) {
    return {reinterpret_cast<typename LaneMask<K>::Bits>(a.values < b.values)};
}
template <int K>
inline LaneMask<K> operator>(const Lanes<K>& a, const Lanes<K>& b) {
    return {reinterpret_cast<typename LaneMask<K>::Bits>(a.values > b.values)};
}
template <int K>
inline LaneMask<K> operator==(const Lanes<K>& a, const Lanes<K>& b) {
    return {reinterpret_cast<typename LaneMask<K>::Bits>(a.values == b.values)};
}
template <int K>
inline LaneMask<K> operator!=(const Lanes<K>& a, const Lanes<K>& b) {
    return {reinterpret_cast<typename LaneMask<K>::Bits>(a.values != b.values)};
}
template <int K>
inline LaneMask<K> operator<(const Lanes<K>& a, const double& b) {
    return a < Lanes<K>(b);
}
template <int K>
inline LaneMask<K> operator>(const Lanes<K>& a, const double& b) {
    return a > Lanes<K>(b);
}
template <int K>
inline LaneMask<K> operator!=(const Lanes<K>& a, const double& b) {
    return a != Lanes<K>(b);
}

template <int K>
inline LaneMask<K> operator&(const LaneMask<K>& a, const LaneMask<K>& b) {
    return {a.bits & b.bits};
}
template <int K>
inline LaneMask<K> operator|(const LaneMask<K>& a, const LaneMask<K>& b) {
    return {a.bits | b.bits};
}
template <int K>
inline LaneMask<K> operator!(const LaneMask<K>& a) {
    return {~a.bits};
}

// Each lane's value from ifTrue where the mask holds, from ifFalse elsewhere:
// the branch-free form of mask ? ifTrue : ifFalse.
template <int K>
inline Lanes<K> select(const LaneMask<K>& mask, const Lanes<K>& ifTrue, const Lanes<K>& ifFalse) {
    using Bits = typename LaneMask<K>::Bits;
    const Bits chosen = (mask.bits & reinterpret_cast<Bits>(ifTrue.values)) |
                        (~mask.bits & reinterpret_cast<Bits>(ifFalse.values));
    return Lanes<K>(reinterpret_cast<typename Lanes<K>::Values>(chosen));
}

template <int K>
inline bool none(const LaneMask<K>& mask) {
    long long any = 0;
    for (int i = 0; i < K; ++i) {
        any |= mask.bits[i];
    }
    return any == 0;
}

template <int K>
inline bool all(const LaneMask<K>& mask) {
    long long every = -1;
    for (int i = 0; i < K; ++i) {
        every &= mask.bits[i];
    }
    return every != 0;
}

template <int K>
inline double lane(const Lanes<K>& a, int index) {
    return a.values[index];
}

template <int K>
inline bool lane(const LaneMask<K>& mask, int index) {
    return mask.bits[index] != 0;
}

template <int K>
inline void setLane(Lanes<K>& a, int index, double value) {
    a.values[index] = value;
}
