// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

#include "scalar.h"
#include "sphere.h"
#include "vector.h"

// Roots closer than this do not count as hits. Reflected and shadow rays
// start exactly on the surface they leave, with no offset, so their own root
// at (or within rounding of) zero must be skipped.
constexpr double EPSILON = 1e-10;

// Ray parameter of the nearest hit in front of the origin, or exactly 0.0 for
// a miss. The direction must be of unit length: the quadratic's t² coefficient
// is taken as 1 without being computed, and the result is then the distance.
//
// Inline because it is the innermost operation of every traced and shadow
// ray; a call per sphere would cost more than the arithmetic of a miss.
inline double intersect(const Sphere& sphere, const Vector& origin, const Vector& direction) {
    const Vector oc = origin - sphere.centre;
    const double a = 1.0;
    const double b = 2 * dot(oc, direction);
    const double c = lengthSquared(oc) - sqr(sphere.radius);
    const double disc = sqr(b) - (4 * a) * c;
    if (disc < 0) {
        return 0.0;
    }
    const double s = std::sqrt(disc);
    const double t1 = (-b - s) / (2 * a);
    const double t2 = (-b + s) / (2 * a);
    if (!(t1 < EPSILON)) {
        return t1;
    }
    if (!(t2 < EPSILON)) {
        return t2;
    }
    return 0.0;
}

// Outward unit normal at a point on the sphere's surface.
inline Vector normalAt(const Sphere& sphere, const Vector& point) {
    return normalize(point - sphere.centre);
}
