// SPDX-License-Identifier: MIT
#include "trace.h"

#include "hit_maths.h"
#include "intersect.h"
#include "scene.h"

namespace {

// What one light adds at a hit, as colours.
struct LightColours {
    bool lit = false;
    Colour diffuse;
    Colour specular;
};

LightColours lightColours(const Light& light, const Sphere& sphere, const Vector& point,
                          const Vector& normal, const Vector& mirror) {
    LightColours colours;
    // A black light's diffuse and highlight terms are exactly zero, and adding
    // them would leave every sum as it is: its work is skipped.
    if (isBlack(light.colour)) {
        return colours;
    }
    const LightTermsOf<double> terms = lightTerms(light, sphere.shininess, point, normal, mirror);
    if (terms.lit) {
        colours.lit = true;
        colours.diffuse = terms.diffuse * light.colour;
        colours.specular = terms.highlight * light.colour;
    }
    return colours;
}

}  // namespace

Colour trace(const Vector& origin, const Vector& direction, int depth) {
    // The index, not a copy of the sphere: a ray that passes several spheres
    // would otherwise copy each nearer one, only to keep the last.
    const NearestHit<double> nearest = nearestHit(origin, direction);
    if (nearest.sphere < 0) {
        return Colour(0.0);
    }
    const Vector point = origin + (nearest.distance * direction);
    return shade(spheres[static_cast<int>(nearest.sphere)], point, direction, depth);
}

// The terms are added in a fixed order (ambient, mirror, then each light's
// diffuse and specular) because floating-point addition is not associative.
Colour shade(Sphere sphere, const Vector& point, const Vector& direction, int depth) {
    Colour col = sphere.ambient * sphere.colour;
    if (depth >= MAX_DEPTH) {
        return col;
    }
    const Vector normal = normalAt(sphere, point);
    const Vector mirror = mirrorDirection(normal, direction);
    // The lights' terms need nothing from the mirror ray, so they are worked
    // out before it: the processor then overlaps them with the mirror chain
    // instead of doing all of them once the whole chain has come back. They
    // are still added after the mirror term.
    LightColours lit[NUM_LIGHTS];
    for (int i = 0; i < NUM_LIGHTS; ++i) {
        lit[i] = lightColours(lights[i], sphere, point, normal, mirror);
    }
    if (sphere.reflectivity > 0) {
        // The mirror ray starts exactly at the hit point, with no offset.
        col += sphere.reflectivity * trace(point, mirror, depth + 1);
    }
    for (const LightColours& colours : lit) {
        if (colours.lit) {
            col += colours.diffuse;
            col += colours.specular;
        }
    }
    return col;
}
