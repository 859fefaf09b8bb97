// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "hit_maths.h"
#include "light.h"
#include "scene.h"
#include "sphere.h"
#include "trace_constants.h"

// How a hit's colour is made from what the hit found, and where a chain of
// hits ends: written once for shade, which follows one ray and gets its
// mirror ray's colour back from trace, and for the render pass's chains,
// which keep each hit's findings and make the colours once the chain has
// ended (sumChain).

// The end of a chain, written over the number type like hit_maths.h, so that
// the render pass's lanes decide it for every lane at once. A hit at the
// depth limit adds its ambient term alone: its lights' terms are not worked
// out and it sends no mirror ray.
template <typename Real>
inline MaskOf<Real> shadedPastAmbient(const Real& depth) {
    return depth < MAX_DEPTH;
}

// Whether a hit at this depth on a sphere of this reflectivity sends a
// mirror ray; where it does not (the depth limit, a sphere that does not
// mirror) it is its chain's last hit.
template <typename Real>
inline MaskOf<Real> sendsMirrorRay(const Real& reflectivity, const Real& depth) {
    return both(shadedPastAmbient(depth), reflectivity > 0);
}

// What a ray brings back that hits nothing: a chain's other end.
inline Colour missed() { return Colour(0.0); }

// The colour of a hit on the sphere at this depth, from what the hit found:
// the colour its mirror ray brought back (read only if it sent one) and each
// light's terms, NUM_LIGHTS of them, one for each light of the table
// (lightTerms; a skipped light's are unlit). The terms are added in a fixed
// order, ambient, mirror, then each light's diffuse and highlight, because
// floating-point addition is not associative: this order is the picture's.
inline Colour hitColour(const Sphere& sphere, int depth, const Colour& mirrored,
                        const LightTermsOf<double>* lightTerms) {
    Colour col = sphere.ambient * sphere.colour;
    const double at = depth;
    if (!shadedPastAmbient(at)) {
        return col;
    }
    if (sendsMirrorRay(sphere.reflectivity, at)) {
        col += sphere.reflectivity * mirrored;
    }
    for (int i = 0; i < NUM_LIGHTS; ++i) {
        if (lightTerms[i].lit) {
            col += lightTerms[i].diffuse * lights[i].colour;
            col += lightTerms[i].highlight * lights[i].colour;
        }
    }
    return col;
}

// The lights whose terms are worked out at all. A light that is exactly
// black adds exactly zero (each of its terms is a product with its colour),
// so adding its terms would change no sum: its work is skipped.
struct LitLights {
    int count;
    int index[NUM_LIGHTS];
};

// Out of line, as is every function on plain doubles that the render pass's
// lanes call: an inline one would also be compiled into the AVX paths' code,
// and the linker could take that copy for the baseline's.
LitLights litLights();
