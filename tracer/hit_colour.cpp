// SPDX-License-Identifier: MIT
#include "hit_colour.h"

// Packs the non-black lights' table indices, in table order, into index's first count entries.
LitLights litLights() {
    LitLights lit{0, {}};
    for (int i = 0; i < NUM_LIGHTS; ++i) {
        if (!isBlack(lights[i].colour)) {
            lit.index[lit.count++] = i;
        }
    }
    return lit;
}
