// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

// Points and directions. Written once over the number type: Real is double
// for one ray (Vector), or a lane type (lanes.h) that holds the same
// component of several rays side by side and applies every operation to each
// lane exactly as double does. Both round alike, operation by operation.
template <typename Real>
struct VectorOf {
    Real x = 0.0;
    Real y = 0.0;
    Real z = 0.0;

    VectorOf() = default;
    VectorOf(Real xValue, Real yValue, Real zValue) : x(xValue), y(yValue), z(zValue) {}
    // The same vector in every lane.
    template <typename Other>
    explicit VectorOf(const VectorOf<Other>& v) : x(v.x), y(v.y), z(v.z) {}
};

using Vector = VectorOf<double>;

// A scalar factor takes its type from the vector it scales, so that a double
// or an integer scales a vector of lanes too (the same factor in each lane).
template <typename T>
struct ScalarOf {
    using Type = T;
};

template <typename Real>
inline VectorOf<Real> operator+(const VectorOf<Real>& a, const VectorOf<Real>& b) {
    return VectorOf<Real>(a.x + b.x, a.y + b.y, a.z + b.z);
}

template <typename Real>
inline VectorOf<Real> operator-(const VectorOf<Real>& a) {
    return VectorOf<Real>(-a.x, -a.y, -a.z);
}

// IEEE 754 defines a - b as a + (-b), so subtracting directly gives the
// same bits, signed zeros included, without building the negated vector.
template <typename Real>
inline VectorOf<Real> operator-(const VectorOf<Real>& a, const VectorOf<Real>& b) {
    return VectorOf<Real>(a.x - b.x, a.y - b.y, a.z - b.z);
}

template <typename Real>
inline VectorOf<Real> operator*(const typename ScalarOf<Real>::Type& k, const VectorOf<Real>& v) {
    return VectorOf<Real>(k * v.x, k * v.y, k * v.z);
}

// Three divisions rather than one reciprocal and three multiplications: the
// reciprocal rounds once more and would change the picture's bytes.
template <typename Real>
inline VectorOf<Real> operator/(const VectorOf<Real>& v, const typename ScalarOf<Real>::Type& k) {
    return VectorOf<Real>(v.x / k, v.y / k, v.z / k);
}

// The summation order is fixed so every build rounds the same way.
template <typename Real>
inline Real dot(const VectorOf<Real>& a, const VectorOf<Real>& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

template <typename Real>
inline VectorOf<Real> cross(const VectorOf<Real>& a, const VectorOf<Real>& b) {
    return VectorOf<Real>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

template <typename Real>
inline Real lengthSquared(const VectorOf<Real>& v) {
    return dot(v, v);
}

template <typename Real>
inline Real length(const VectorOf<Real>& v) {
    // std::sqrt for double; a lane type brings its own, found by its type.
    using std::sqrt;
    return sqrt(dot(v, v));
}

template <typename Real>
inline VectorOf<Real> normalize(const VectorOf<Real>& v) {
    return v / length(v);
}
