// SPDX-License-Identifier: MIT
#include "chain_sum.h"

#include "hit_colour.h"

Colour sumChain(const ChainHit* hits, int count) {
    // The deepest hit's mirror ray, if it sent one, hit nothing.
    Colour seen = missed();
    for (int k = count - 1; k >= 0; --k) {
        const ChainHit& hit = hits[k];
        seen = hitColour(spheres[hit.sphere], k + 1, seen, hit.lightTerms);
    }
    return seen;
}
