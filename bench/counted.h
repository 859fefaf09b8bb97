// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

// A double that counts the square roots and divisions done with it. The ray
// maths is written over the number type, so the render pass's own code, run
// one lane at a time with this type, counts exactly the operations a render
// needs: a single ray's intersection skips the roots where its discriminant
// rules out a hit, as trace does.
struct Counted {
    double value = 0.0;

    Counted() = default;
    Counted(double v) : value(v) {}  // NOLINT(google-explicit-constructor): as a double converts
};

struct OperationCounts {
    long long roots = 0;
    long long divisions = 0;
};

inline OperationCounts counted;

inline Counted operator+(const Counted& a, const Counted& b) { return a.value + b.value; }
inline Counted operator-(const Counted& a, const Counted& b) { return a.value - b.value; }
inline Counted operator-(const Counted& a) { return -a.value; }
inline Counted operator*(const Counted& a, const Counted& b) { return a.value * b.value; }
inline Counted operator/(const Counted& a, const Counted& b) {
    ++counted.divisions;
    return a.value / b.value;
}
// A division by a constant (the intersection's halving of its roots, a
// double in the code) is issued by the compiler as a multiplication where
// that is exact, by a power of two: it is no division then.
inline Counted operator/(const Counted& a, const double& constant) {
    int exponent = 0;
    if (std::frexp(constant, &exponent) != 0.5) {
        ++counted.divisions;
    }
    return a.value / constant;
}
inline Counted sqrt(const Counted& a) {
    ++counted.roots;
    return std::sqrt(a.value);
}
inline bool operator<(const Counted& a, const Counted& b) { return a.value < b.value; }
inline bool operator>(const Counted& a, const Counted& b) { return a.value > b.value; }
inline bool operator==(const Counted& a, const Counted& b) { return a.value == b.value; }
inline bool operator!=(const Counted& a, const Counted& b) { return a.value != b.value; }

inline Counted select(bool mask, const Counted& ifTrue, const Counted& ifFalse) {
    return mask ? ifTrue : ifFalse;
}
inline Counted keepWhere(bool mask, const Counted& value) { return mask ? value : Counted(0.0); }
inline double lane(const Counted& a, int /*index*/) { return a.value; }
inline void setLane(Counted& a, int /*index*/, double value) { a.value = value; }
