// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "scene.h"

// One hit of a primary ray's chain, kept until the chain ends: the sphere,
// and what each light's terms came to there (see lightTerms).
struct ChainHit {
    int sphere;
    bool lit[NUM_LIGHTS];
    double diffuse[NUM_LIGHTS];
    double highlight[NUM_LIGHTS];
};

// The colour trace(eye, direction, 1) returns for the chain of hits it
// follows, hits[0] at depth 1: summed from the deepest hit back, each hit's
// ambient term, then its mirror term (the colour summed so far, which is
// black for a mirror ray that left the scene), then each light's diffuse and
// highlight, exactly as shade adds them. A hit at the depth limit adds its
// ambient term alone.
Colour sumChain(const ChainHit* hits, int count);

// The lights whose terms are worked out at all: a black light's terms are
// exactly zero, so adding them would change no sum.
struct LitLights {
    int count;
    int index[NUM_LIGHTS];
};

LitLights litLights();
