// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

struct Vector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector() = default;
    Vector(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}
};

inline Vector operator+(const Vector& a, const Vector& b) {
    return Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline Vector operator-(const Vector& a) { return Vector(-a.x, -a.y, -a.z); }

// IEEE 754 defines a - b as a + (-b), so subtracting directly gives the
// same bits, signed zeros included, without building the negated vector.
inline Vector operator-(const Vector& a, const Vector& b) {
    return Vector(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline Vector operator*(const double& k, const Vector& v) {
    return Vector(k * v.x, k * v.y, k * v.z);
}

// Three divisions rather than one reciprocal and three multiplications: the
// reciprocal rounds once more and would change the picture's bytes.
inline Vector operator/(const Vector& v, const double& k) {
    return Vector(v.x / k, v.y / k, v.z / k);
}

// The summation order is fixed so every build rounds the same way.
inline double dot(const Vector& a, const Vector& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

inline Vector cross(const Vector& a, const Vector& b) {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline double lengthSquared(const Vector& v) { return dot(v, v); }

inline double length(const Vector& v) { return std::sqrt(dot(v, v)); }

inline Vector normalize(const Vector& v) { return v / length(v); }
