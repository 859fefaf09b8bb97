// SPDX-License-Identifier: MIT
#include "trace.h"

#include "hit_colour.h"
#include "hit_maths.h"
#include "intersect.h"
#include "scene.h"

Colour trace(const Vector& origin, const Vector& direction, int depth) {
    // The index, not a copy of the sphere: a ray that passes several spheres
    // would otherwise copy each nearer one, only to keep the last.
    const NearestHit<double> nearest = nearestHit(origin, direction);
    if (nearest.sphere < 0) {
        return missed();
    }
    const Vector point = origin + (nearest.distance * direction);
    return shade(spheres[static_cast<int>(nearest.sphere)], point, direction, depth);
}

Colour shade(Sphere sphere, const Vector& point, const Vector& direction, int depth) {
    LightTermsOf<double> terms[NUM_LIGHTS]{};
    Colour mirrored = missed();
    const double at = depth;
    if (shadedPastAmbient(at)) {
        const Vector normal = normalAt(sphere, point);
        const Vector mirror = mirrorDirection(normal, direction);
        // The lights' terms need nothing from the mirror ray, so they are
        // worked out before it: the processor then overlaps them with the
        // mirror chain instead of doing all of them once the whole chain has
        // come back. hitColour still adds them after the mirror term.
        const LitLights lit = litLights();
        for (int l = 0; l < lit.count; ++l) {
            const int i = lit.index[l];
            terms[i] = lightTerms(lights[i], sphere.shininess, point, normal, mirror);
        }
        if (sendsMirrorRay(sphere.reflectivity, at)) {
            // The mirror ray starts exactly at the hit point, with no offset.
            mirrored = trace(point, mirror, depth + 1);
        }
    }
    return hitColour(sphere, depth, mirrored, terms);
}
