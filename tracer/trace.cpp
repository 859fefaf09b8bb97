// SPDX-License-Identifier: MIT
#include "trace.h"

#include "intersect.h"
#include "scene.h"

Colour trace(const Vector& origin, const Vector& direction, int depth) {
    double nearest = FAR_DISTANCE;
    Sphere hit;
    for (int i = 0; i < NUM_SPHERES; ++i) {
        const double t = intersect(spheres[i], origin, direction);
        // Strictly nearer only: on a tie the sphere earlier in the table wins.
        if (t != 0.0 && t < nearest) {
            nearest = t;
            hit = spheres[i];
        }
    }
    if (nearest < FAR_DISTANCE) {
        const Vector point = origin + (nearest * direction);
        return shade(hit, point, direction, depth);
    }
    return Colour(0.0);
}
