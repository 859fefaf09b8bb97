// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "hit_maths.h"
#include "scene.h"

// One hit of a primary ray's chain, kept until the chain ends: the sphere,
// and what each light's terms came to there (lightTerms; unlit for a light
// whose terms were not worked out).
struct ChainHit {
    int sphere;
    LightTermsOf<double> lightTerms[NUM_LIGHTS];
};

// The colour trace(eye, direction, 1) returns for the chain of hits it
// follows, hits[0] at depth 1: made from the deepest hit back, each hit's
// colour from its findings and the colour made so far, which is what its
// mirror ray brought back (hitColour).
Colour sumChain(const ChainHit* hits, int count);
