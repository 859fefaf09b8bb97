// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "scene.h"

// Where the render pass keeps its chains' hits (chains.h): each step of a
// group of lanes stores one row of every lane's findings, lane i of row r at
// [r * lanes + i], in a ring of CHAIN_ROWS rows that a chain's at most
// MAX_DEPTH steps fit in. A row is stored whole, as the lanes hold it, and
// read lane by lane only when that lane's chain has ended.
constexpr int CHAIN_ROWS = 64;

struct ChainRows {
    int lanes;
    // The index of the sphere hit; -1 for none.
    const double* sphere;
    // For each light of the table, what its terms came to (lightTerms): 1.0
    // where lit, 0.0 elsewhere, and the factors of the light's colour. Null
    // for a light whose terms are not worked out, which is unlit.
    bool anyLit;
    const double* lit[NUM_LIGHTS];
    const double* diffuse[NUM_LIGHTS];
    const double* highlight[NUM_LIGHTS];
};

// The colour trace(eye, direction, 1) returns for the chain of count hits of
// the given lane whose deepest is in row last (a step's count, taken modulo
// CHAIN_ROWS), the one at depth d in row last - count + d: made from the
// deepest hit back, each hit's colour from its findings and the colour made
// so far, which is what its mirror ray brought back (hitColour).
Colour sumChain(const ChainRows& rows, int lane, int last, int count);
