// SPDX-License-Identifier: MIT
#include "chain_sum.h"

#include "trace_constants.h"

Colour sumChain(const ChainHit* hits, int count) {
    // What the mirror ray of the deepest hit saw: nothing, it left the scene
    // (or, at the depth limit or on a sphere that does not mirror, there was
    // no mirror ray and this is not used).
    Colour seen(0.0);
    for (int k = count - 1; k >= 0; --k) {
        const ChainHit& hit = hits[k];
        const Sphere& sphere = spheres[hit.sphere];
        Colour col = sphere.ambient * sphere.colour;
        if (k + 1 < MAX_DEPTH) {
            if (sphere.reflectivity > 0) {
                col += sphere.reflectivity * seen;
            }
            for (int i = 0; i < NUM_LIGHTS; ++i) {
                if (hit.lit[i]) {
                    col += hit.diffuse[i] * lights[i].colour;
                    col += hit.highlight[i] * lights[i].colour;
                }
            }
        }
        seen = col;
    }
    return seen;
}

LitLights litLights() {
    LitLights lit{0, {}};
    for (int i = 0; i < NUM_LIGHTS; ++i) {
        if (!isBlack(lights[i].colour)) {
            lit.index[lit.count++] = i;
        }
    }
    return lit;
}
