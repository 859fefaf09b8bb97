// SPDX-License-Identifier: MIT
#pragma once

#include "hit_colour.h"
#include "one_lane.h"
#include "scene.h"
#include "trace_constants.h"

// The chains the render pass has finished (chains.h) while no light's terms
// are worked out, and their colours made lane-wise in the rays' order.
//
// Without a light's terms a hit's colour depends only on its sphere and its
// depth (hitColour), so a chain is kept as its count of hits and each hit's
// sphere, CODE_BITS a hit. Once every ray of a block of as many rays as a
// lane type has lanes has finished, the block's colours are made side by
// side, one chain a lane, each from its deepest hit back with the same
// operations in the same order as hitColour, and handed on in one go.

constexpr int CODE_BITS = 2;
constexpr unsigned long long CODE_MASK = (1ULL << CODE_BITS) - 1;
static_assert(NUM_SPHERES <= (1 << CODE_BITS), "a sphere's index fits in its code");
static_assert(MAX_DEPTH * CODE_BITS <= 128, "a chain's codes fit in two words");

// Each lane's chain's codes so far, the latest hit in the lowest bits of low.
template <typename Lane>
struct ChainCodes {
    WordsOf<Lane> low;
    WordsOf<Lane> high;
};

template <typename Lane>
inline ChainCodes<Lane> withCode(const ChainCodes<Lane>& codes, const WordsOf<Lane>& code) {
    return {(codes.low << CODE_BITS) | code,
            (codes.high << CODE_BITS) | (codes.low >> (64 - CODE_BITS))};
}

template <typename Lane>
inline ChainCodes<Lane> withoutLatest(const ChainCodes<Lane>& codes) {
    return {(codes.low >> CODE_BITS) | (codes.high << (64 - CODE_BITS)), codes.high >> CODE_BITS};
}

// The same for one lane's codes taken out of the lanes: a template of the
// lane type, so that each path's copy is its own (an instance over plain
// words alone would be one function that the wide paths' code shares with the
// baseline's).
template <typename Lane>
inline void dropLatestCode(unsigned long long& low, unsigned long long& high) {
    low = (low >> CODE_BITS) | (high << (64 - CODE_BITS));
    high >>= CODE_BITS;
}

// What a hit's colour takes from its sphere when no light is lit, for each
// sphere of the table: its ambient term (the products hitColour makes) and its
// reflectivity. Made once a render, since the table may change between them.
// Four entries each, one for each code, those past the table's spheres 0.
struct ChainShades {
    double red[1 << CODE_BITS];
    double green[1 << CODE_BITS];
    double blue[1 << CODE_BITS];
    double reflectivity[1 << CODE_BITS];
};

// Written out here, not with Colour's operators, and a template of the lane
// type: an inline function on plain doubles would also be compiled into the
// AVX paths' code, and the linker could take that copy for the baseline's.
template <typename Lane>
inline ChainShades chainShades() {
    ChainShades shades{};
    for (int i = 0; i < NUM_SPHERES; ++i) {
        shades.red[i] = spheres[i].ambient * spheres[i].colour.r;
        shades.green[i] = spheres[i].ambient * spheres[i].colour.g;
        shades.blue[i] = spheres[i].ambient * spheres[i].colour.b;
        shades.reflectivity[i] = spheres[i].reflectivity;
    }
    return shades;
}

template <typename Lane>
struct ColoursOf {
    Lane r;
    Lane g;
    Lane b;
};

// The colours of the chains of as many rays as Lane has lanes, lane j's of
// hits[j] hits whose codes are low[j] and high[j] (a count of 0 gives a miss's
// colour): what trace(eye, direction, 1) returns for each.
template <typename Lane>
ColoursOf<Lane> sumChains(const double* hits, const unsigned long long* low,
                          const unsigned long long* high, const ChainShades& shades) {
    // The depth of each lane's hit being added, from its deepest back.
    Lane depth = loadLanes<Lane>(hits);
    ChainCodes<Lane> codes{loadWords<WordsOf<Lane>>(low), loadWords<WordsOf<Lane>>(high)};
    // The deepest hit's mirror ray, if it sent one, hit nothing (missed()).
    ColoursOf<Lane> seen{Lane(0.0), Lane(0.0), Lane(0.0)};
    for (;;) {
        const MaskOf<Lane> adding = depth > 0.5;
        if (none(adding)) {
            return seen;
        }
        const WordsOf<Lane> sphere = codes.low & CODE_MASK;
        const Lane red = pickOfFour<Lane>(shades.red, sphere);
        const Lane green = pickOfFour<Lane>(shades.green, sphere);
        const Lane blue = pickOfFour<Lane>(shades.blue, sphere);
        const Lane reflectivity = pickOfFour<Lane>(shades.reflectivity, sphere);
        // hitColour's sum: the ambient term, then the mirror's where the hit
        // sends a mirror ray; a lane whose chain has no hit here keeps its
        // colour.
        const MaskOf<Lane> mirrors = sendsMirrorRay(reflectivity, depth);
        seen.r = select(adding, select(mirrors, red + reflectivity * seen.r, red), seen.r);
        seen.g = select(adding, select(mirrors, green + reflectivity * seen.g, green), seen.g);
        seen.b = select(adding, select(mirrors, blue + reflectivity * seen.b, blue), seen.b);
        depth = depth - 1.0;
        codes = withoutLatest(codes);
    }
}

constexpr int atLeastPowerOfTwo(int n) {
    int power = 1;
    while (power < n) {
        power *= 2;
    }
    return power;
}

// The finished chains not yet summed, each in the slot of its ray's number
// modulo SIZE. Rays are taken in their order, a lane at a time, and a chain
// finishes within MAX_DEPTH + 1 steps of its ray's being taken; so while a
// block waits for its last ray, fewer than SIZE later rays can have been
// taken, and none of them has reached the block's slots.
template <int K, int GROUPS>
struct FinishedChains {
    static constexpr int SIZE = atLeastPowerOfTwo(GROUPS * K * (MAX_DEPTH + 2) + K);
    static constexpr int BLOCKS = SIZE / K;
    static_assert(SIZE % K == 0, "the blocks fill the slots");
    // Each chain's count of hits, and its codes.
    double hits[SIZE];
    unsigned long long low[SIZE];
    unsigned long long high[SIZE];
    // How many of each block's rays have finished.
    int finished[BLOCKS];
};
