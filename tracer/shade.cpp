// SPDX-License-Identifier: MIT
#include <cmath>

#include "intersect.h"
#include "scene.h"
#include "trace.h"

namespace {

bool isShadowed(const Vector& point, const Vector& towardsLight, double distanceToLight) {
    // The shaded sphere takes part too; EPSILON keeps it from blocking its own
    // point at the start of the shadow ray.
    for (int j = 0; j < NUM_SPHERES; ++j) {
        const double t = intersect(spheres[j], point, towardsLight);
        if (t != 0.0 && t < distanceToLight) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The terms are added in a fixed order (ambient, mirror, then each light's
// diffuse and specular) because floating-point addition is not associative.
Colour shade(Sphere sphere, const Vector& point, const Vector& direction, int depth) {
    Colour col = sphere.ambient * sphere.colour;
    if (depth >= MAX_DEPTH) {
        return col;
    }
    const Vector normal = normalAt(sphere, point);
    const Vector mirror = normalize(direction - (2 * dot(normal, direction)) * normal);
    if (sphere.reflectivity > 0) {
        // The mirror ray starts exactly at the hit point, with no offset.
        col += sphere.reflectivity * trace(point, mirror, depth + 1);
    }
    for (int i = 0; i < NUM_LIGHTS; ++i) {
        const Light& light = lights[i];
        const Vector towardsLight = normalize(light.position - point);
        const double diffuse = dot(normal, towardsLight);
        if (!(diffuse > 0)) {
            continue;
        }
        const Vector toLight = light.position - point;
        const double distanceToLight = length(toLight);
        if (isShadowed(point, towardsLight, distanceToLight)) {
            continue;
        }
        col += diffuse * light.colour;
        // The cosine is deliberately not clamped: with an even exponent a
        // light behind the mirror direction still gives a highlight.
        const double cosine = dot(mirror, towardsLight);
        col += (std::pow(cosine, sphere.shininess) * SPECULAR_WEIGHT) * light.colour;
    }
    return col;
}
