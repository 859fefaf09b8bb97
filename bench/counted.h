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
// A division by a power of two is exact as a multiplication by its
// reciprocal, and compilers issue that multiplication in its place (the
// intersection's roots are halved so): it is no division.
inline Counted operator/(const Counted& a, const Counted& b) {
    int exponent = 0;
    if (std::frexp(b.value, &exponent) != 0.5) {
        ++counted.divisions;
    }
    return a.value / b.value;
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
