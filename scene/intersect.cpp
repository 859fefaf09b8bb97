/*
 * Solves the ray-sphere quadratic for one double ray, and turns a point on a sphere into its unit
 * normal.
 */
#include "intersect.h"

#include <cmath>

#include "scalar.h"

double intersect(const Sphere& sphere, const Vector& origin, const Vector& direction) {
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
    // The smaller root goes first; from inside the sphere it is negative, and t2 is the hit.
    if (!(t1 < EPSILON)) {
        return t1;
    }
    if (!(t2 < EPSILON)) {
        return t2;
    }
    return 0.0;
}

Vector normalAt(const Sphere& sphere, const Vector& point) {
    return normalize(point - sphere.centre);
}
