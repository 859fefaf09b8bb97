// SPDX-License-Identifier: MIT
#include "trace.h"

#include <cmath>

#include "intersect.h"
#include "scene.h"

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

// What one light adds at a hit: nothing when the surface faces away from it
// or another sphere is in the way.
struct LightTerms {
    bool lit = false;
    Colour diffuse;
    Colour specular;
};

LightTerms lightTerms(const Light& light, const Sphere& sphere, const Vector& point,
                      const Vector& normal, const Vector& mirror) {
    LightTerms terms;
    // A black light's diffuse and highlight terms are exactly zero, and adding
    // them would leave every sum as it is: its work is skipped.
    if (isBlack(light.colour)) {
        return terms;
    }
    const Vector toLight = light.position - point;
    const double distanceToLight = length(toLight);
    // normalize(toLight), without taking the same square root twice.
    const Vector towardsLight = toLight / distanceToLight;
    const double diffuse = dot(normal, towardsLight);
    if (!(diffuse > 0)) {
        return terms;
    }
    if (isShadowed(point, towardsLight, distanceToLight)) {
        return terms;
    }
    terms.lit = true;
    terms.diffuse = diffuse * light.colour;
    // The cosine is deliberately not clamped: with an even exponent a light
    // behind the mirror direction still gives a highlight.
    const double cosine = dot(mirror, towardsLight);
    terms.specular = (std::pow(cosine, sphere.shininess) * SPECULAR_WEIGHT) * light.colour;
    return terms;
}

}  // namespace

Colour trace(const Vector& origin, const Vector& direction, int depth) {
    double nearest = FAR_DISTANCE;
    // The index, not a copy of the sphere: a ray that passes several spheres
    // would otherwise copy each nearer one, only to keep the last.
    int hit = -1;
    for (int i = 0; i < NUM_SPHERES; ++i) {
        const double t = intersect(spheres[i], origin, direction);
        // Strictly nearer only: on a tie the sphere earlier in the table wins.
        if (t != 0.0 && t < nearest) {
            nearest = t;
            hit = i;
        }
    }
    if (hit < 0) {
        return Colour(0.0);
    }
    const Vector point = origin + (nearest * direction);
    return shade(spheres[hit], point, direction, depth);
}

// The terms are added in a fixed order (ambient, mirror, then each light's
// diffuse and specular) because floating-point addition is not associative.
Colour shade(Sphere sphere, const Vector& point, const Vector& direction, int depth) {
    Colour col = sphere.ambient * sphere.colour;
    if (depth >= MAX_DEPTH) {
        return col;
    }
    const Vector normal = normalAt(sphere, point);
    const Vector mirror = normalize(direction - (2 * dot(normal, direction)) * normal);
    // The lights' terms need nothing from the mirror ray, so they are worked
    // out before it: the processor then overlaps them with the mirror chain
    // instead of doing all of them once the whole chain has come back. They
    // are still added after the mirror term.
    LightTerms lit[NUM_LIGHTS];
    for (int i = 0; i < NUM_LIGHTS; ++i) {
        lit[i] = lightTerms(lights[i], sphere, point, normal, mirror);
    }
    if (sphere.reflectivity > 0) {
        // The mirror ray starts exactly at the hit point, with no offset.
        col += sphere.reflectivity * trace(point, mirror, depth + 1);
    }
    for (const LightTerms& terms : lit) {
        if (terms.lit) {
            col += terms.diffuse;
            col += terms.specular;
        }
    }
    return col;
}
