// SPDX-License-Identifier: MIT
#include "chain_sum.h"

#include "hit_colour.h"

Colour sumChain(const ChainRows& rows, int lane, int last, int count) {
    // The deepest hit's mirror ray, if it sent one, hit nothing.
    Colour seen = missed();
    LightTermsOf<double> lightTerms[NUM_LIGHTS]{};
    if (!rows.anyLit) {
        // No light's terms are worked out: every hit's are unlit.
        for (int depth = count; depth >= 1; --depth) {
            const int at = ((last - count + depth) & (CHAIN_ROWS - 1)) * rows.lanes + lane;
            seen = hitColour(spheres[static_cast<int>(rows.sphere[at])], depth, seen, lightTerms);
        }
        return seen;
    }
    for (int depth = count; depth >= 1; --depth) {
        const int at = ((last - count + depth) & (CHAIN_ROWS - 1)) * rows.lanes + lane;
        for (int i = 0; i < NUM_LIGHTS; ++i) {
            if (rows.lit[i] != nullptr) {
                lightTerms[i].lit = rows.lit[i][at] != 0.0;
                lightTerms[i].diffuse = rows.diffuse[i][at];
                lightTerms[i].highlight = rows.highlight[i][at];
            }
        }
        seen = hitColour(spheres[static_cast<int>(rows.sphere[at])], depth, seen, lightTerms);
    }
    return seen;
}
