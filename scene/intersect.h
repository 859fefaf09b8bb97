// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

#include "one_lane.h"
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
// Real is double for one ray or a lane type for several (lanes.h): the
// choices are selects rather than branches, so that each lane takes its own.
// Where no lane's discriminant allows a hit, the roots are not worked out at
// all. A lane that misses while another hits takes the square root of its
// negative discriminant too, and its NaN roots are selected away.
//
// Inline because it is the innermost operation of every traced and shadow
// ray; a call per sphere would cost more than the arithmetic of a miss.
template <typename Real>
inline Real intersect(const Sphere& sphere, const VectorOf<Real>& origin,
                      const VectorOf<Real>& direction) {
    const VectorOf<Real> oc = origin - VectorOf<Real>(sphere.centre);
    const double a = 1.0;
    const Real b = 2 * dot(oc, direction);
    const Real c = lengthSquared(oc) - sqr(Real(sphere.radius));
    const Real disc = sqr(b) - (4 * a) * c;
    const auto mayHit = !(disc < 0);
    // One ray takes the branch, which its neighbours in the picture mostly
    // take alike; lanes take none, since one lane or another nearly always
    // may hit, and a branch guessed wrong would cost them all.
    if (LANES<Real> == 1 && none(mayHit)) {
        return Real(0.0);
    }
    using std::sqrt;
    const Real s = sqrt(disc);
    const Real t1 = (-b - s) / (2 * a);
    const Real t2 = (-b + s) / (2 * a);
    const Real t = select(!(t1 < EPSILON), t1, keepWhere(!(t2 < EPSILON), t2));
    return keepWhere(mayHit, t);
}

// Outward unit normal at a point on a sphere with this centre.
template <typename Real>
inline VectorOf<Real> normalFrom(const VectorOf<Real>& centre, const VectorOf<Real>& point) {
    return normalize(point - centre);
}

inline Vector normalAt(const Sphere& sphere, const Vector& point) {
    return normalFrom(sphere.centre, point);
}
