#pragma once

#include "sphere.h"
#include "vector.h"

// Roots closer than this do not count as hits. Reflected and shadow rays
// start exactly on the surface they leave, with no offset, so their own root
// at (or within rounding of) zero must be skipped.
constexpr double EPSILON = 1e-10;

// Ray parameter of the nearest hit in front of the origin, or exactly 0.0 for
// a miss. The direction must be of unit length: the quadratic's t² coefficient
// is taken as 1 without being computed, and the result is then the distance.
double intersect(const Sphere& sphere, const Vector& origin, const Vector& direction);

// Outward unit normal at a point on the sphere's surface.
Vector normalAt(const Sphere& sphere, const Vector& point);
