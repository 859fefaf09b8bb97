// SPDX-License-Identifier: MIT
#pragma once

#include <type_traits>
#include <utility>

#include "chain_sum.h"
#include "finished_chains.h"
#include "hit_colour.h"
#include "hit_maths.h"
#include "one_lane.h"
#include "scene.h"
#include "trace_constants.h"
#include "vector.h"

// Several primary rays' chains of hits followed side by side, one chain in
// each lane of Lane (a lane type of lanes.h or lane_pair.h, or double for one
// at a time).
//
// One chain's hits depend on one another: each waits for the square roots and
// divisions of the one before. Chains of different rays do not, so a step
// finds the next hit of every lane's chain at once with the maths of
// hit_maths.h, the same code trace and shade use for one ray, and decides for
// every lane at once whether its chain goes on (hit_colour.h). Each lane
// keeps its chain's spheres as codes (finished_chains.h); where a light's
// terms are worked out, a step's findings are also kept as one row of all
// the lanes (chain_sum.h). When a lane's chain ends, its colour is made from
// its deepest hit back with shade's code, so it is exactly
// trace(origin, direction, 1): lane-wise with other rays' chains once its
// block of rays has finished, or, with a light's terms, from its rows alone
// (sumChain). Its lane then takes the next ray, in the rays' order; rays may
// finish out of order, since none depends on another.
//
// Rays gives the rays and takes their colours: count() rays; from ray first
// on, the directions of as many rays as Real has lanes, in its lanes, by
// directionsFrom<Real>(first) (origin is the same for all; a lane past the
// last ray may hold any unit direction); and store(i, colour), called once
// for each ray. Rays that also have storeFrom<Real>(first, count, r, g, b)
// take the colours of rays first to first + count - 1 from its lanes that way
// instead, where no light's terms are worked out.

// Two groups of lanes, stepped in turn: one group's next step does not wait
// for the other's, so while one group's chains wait for their square roots
// and divisions (the normal and the mirror direction) the processor finds the
// other group's nearest spheres.
constexpr int CHAIN_GROUPS = 2;

// The rays not yet taken, handed out in their order, their directions worked
// out a lane type's worth at a time.
template <typename Lane, typename Rays>
struct RaySource {
    static constexpr int K = LANES<Lane>;
    Rays& rays;
    Vector origin;
    // rays.count(), asked once.
    int count;
    int next;
    // The directions of rays first to first + K - 1.
    int first;
    double x[K];
    double y[K];
    double z[K];
};

// One group of lanes and their chains so far.
template <typename Lane>
struct ChainGroup {
    static constexpr int K = LANES<Lane>;
    static_assert(K <= 64, "a lane is a bit of a 64-bit mask");
    static constexpr unsigned long long ALL = K == 64 ? ~0ULL : (1ULL << K) - 1;
    VectorOf<Lane> from;
    VectorOf<Lane> direction;
    // The depth of each lane's next hit: 1 for a primary ray's first.
    Lane depth;
    // The steps this group has taken.
    int step;
    // The lanes without a ray, since every ray has been taken.
    unsigned long long idle;
    // The lanes whose last step hit a sphere.
    unsigned long long hitNow;
    // Each lane's chain's spheres so far.
    ChainCodes<Lane> codes;
    int ray[K];
    // The step of each lane's first hit.
    int start[K];
    double sphereRows[CHAIN_ROWS * K];
    double litRows[NUM_LIGHTS][CHAIN_ROWS * K];
    double diffuseRows[NUM_LIGHTS][CHAIN_ROWS * K];
    double highlightRows[NUM_LIGHTS][CHAIN_ROWS * K];
    ChainRows rows;
};

// Lane i of the group takes the next ray, its first hit to be found at the
// given step, or idles when there are none left.
template <typename Lane, typename Rays>
void startChain(ChainGroup<Lane>& group, int i, int firstStep, RaySource<Lane, Rays>& source) {
    if (source.next >= source.count) {
        group.idle |= 1ULL << i;
        return;
    }
    const int ray = source.next++;
    if (ray >= source.first + source.K) {
        source.first = ray;
        const VectorOf<Lane> directions = source.rays.template directionsFrom<Lane>(ray);
        storeLanes(directions.x, source.x);
        storeLanes(directions.y, source.y);
        storeLanes(directions.z, source.z);
    }
    const int taken = ray - source.first;
    group.ray[i] = ray;
    group.start[i] = firstStep;
    storeLane(group.from.x, i, source.origin.x);
    storeLane(group.from.y, i, source.origin.y);
    storeLane(group.from.z, i, source.origin.z);
    storeLane(group.direction.x, i, source.x[taken]);
    storeLane(group.direction.y, i, source.y[taken]);
    storeLane(group.direction.z, i, source.z[taken]);
    storeLane(group.depth, i, 1.0);
}

// Whether Rays takes a lane type's colours at once (storeFrom).
template <typename Rays, typename Lane, typename = void>
struct StoresLanes : std::false_type {};

template <typename Rays, typename Lane>
struct StoresLanes<Rays, Lane,
                   std::void_t<decltype(std::declval<Rays&>().template storeFrom<Lane>(
                       0, 0, std::declval<const Lane&>(), std::declval<const Lane&>(),
                       std::declval<const Lane&>()))>> : std::true_type {};

// Where the finished chains go while no light's terms are worked out: the
// chains waiting for the rest of their block, and what their colours take
// from the spheres.
template <typename Lane>
struct ChainEnds {
    FinishedChains<LANES<Lane>, CHAIN_GROUPS> chains;
    ChainShades shades;
};

// Rays first to first + count - 1, whose chains are in their slots, given
// their colours.
template <typename Lane, typename Rays>
void storeBlock(ChainEnds<Lane>& ends, int first, int count, Rays& rays) {
    // A vector at a time, not the group's lanes at once: each vector's lanes
    // wait for its own longest chain only.
    using Unit = UnitOf<Lane>;
    constexpr int U = LANES<Unit>;
    const int slot = first & (ends.chains.SIZE - 1);
    for (int j = count; j < LANES<Lane>; ++j) {
        ends.chains.hits[slot + j] = 0.0;
    }
    for (int at = 0; at < count; at += U) {
        const int taking = count - at < U ? count - at : U;
        const ColoursOf<Unit> colours =
            sumChains<Unit>(&ends.chains.hits[slot + at], &ends.chains.low[slot + at],
                            &ends.chains.high[slot + at], ends.shades);
        if constexpr (StoresLanes<Rays, Unit>::value) {
            rays.template storeFrom<Unit>(first + at, taking, colours.r, colours.g, colours.b);
        } else {
            double r[U];
            double g[U];
            double b[U];
            storeLanes(colours.r, r);
            storeLanes(colours.g, g);
            storeLanes(colours.b, b);
            for (int j = 0; j < taking; ++j) {
                rays.store(first + at + j, Colour(r[j], g[j], b[j]));
            }
        }
    }
}

// Every lane's next hit. Returns the lanes whose chains end with it, as
// bits, lane i in bit i.
template <typename Lane>
unsigned long long stepChains(ChainGroup<Lane>& group, const SphereFields& fields,
                              const LitLights& lit, bool keepsRows) {
    constexpr int K = LANES<Lane>;
    const int row = (group.step & (CHAIN_ROWS - 1)) * K;
    const NearestHit<Lane> nearest = nearestHit(group.from, group.direction);
    // A miss's index, -1, gives code 3: the chain's codes leave it out, and
    // what the lanes work out from that sphere nothing reads.
    const WordsOf<Lane> code = wholeNumberBits(nearest.sphere) & CODE_MASK;
    group.codes = withCode(group.codes, code);
    if (keepsRows) {
        storeLanes(nearest.sphere, &group.sphereRows[row]);
    }
    // Where a lane's chain goes on: it hit a sphere, and the hit sends a
    // mirror ray.
    MaskOf<Lane> goesOn{};
    // One ray at a time, a ray that left the scene has no hit to shade.
    // Lanes shade all the same: their lanes that missed, or idle, compute a
    // hit that nothing reads, rarely all of them at once.
    const bool inLanes = LANES<Lane> > 1;
    const MaskOf<Lane> hit = nearest.sphere > -1.0;
    if (inLanes || !none(hit)) {
        const HitSphere<Lane> sphere = hitSphere<Lane>(fields, code);
        const VectorOf<Lane> point = group.from + (nearest.distance * group.direction);
        const VectorOf<Lane> normal = normalFrom(sphere.centre, point);
        const VectorOf<Lane> mirror = mirrorDirection(normal, group.direction);
        for (int l = 0; l < lit.count; ++l) {
            const int light = lit.index[l];
            const LightTermsOf<Lane> terms =
                lightTerms(lights[light], sphere.shininess, point, normal, mirror);
            storeLanes(select(terms.lit, Lane(1.0), Lane(0.0)), &group.litRows[light][row]);
            storeLanes(terms.diffuse, &group.diffuseRows[light][row]);
            storeLanes(terms.highlight, &group.highlightRows[light][row]);
        }
        goesOn = both(hit, sendsMirrorRay(sphere.reflectivity, group.depth));
        group.from = point;
        group.direction = mirror;
    }
    group.depth = group.depth + Lane(1.0);
    group.hitNow = laneBits(hit);
    return ~laneBits(goesOn) & ~group.idle & group.ALL;
}

// The lanes whose chains ended with this step, one after another: each
// chain's colour is made, now or with its block, and its lane takes the next
// ray.
template <typename Lane, typename Rays>
void retireChains(ChainGroup<Lane>& group, unsigned long long ended, ChainEnds<Lane>* ends,
                  RaySource<Lane, Rays>& source) {
    constexpr int K = LANES<Lane>;
    ++group.step;
    if (ended == 0) {
        return;
    }
    unsigned long long low[K];
    unsigned long long high[K];
    storeWords(group.codes.low, low);
    storeWords(group.codes.high, high);
    const int step = group.step - 1;
    while (ended != 0) {
        const int i = __builtin_ctzll(ended);
        ended &= ended - 1;
        // A chain ends with a hit that sends no mirror ray, or with a miss,
        // which is no hit.
        const bool hit = ((group.hitNow >> i) & 1) != 0;
        const int last = hit ? step : step - 1;
        const int count = last - group.start[i] + 1;
        const int ray = group.ray[i];
        if (ends == nullptr) {
            source.rays.store(ray, sumChain(group.rows, i, last, count));
        } else {
            FinishedChains<K, CHAIN_GROUPS>& chains = ends->chains;
            const int slot = ray & (chains.SIZE - 1);
            chains.hits[slot] = count;
            chains.low[slot] = low[i];
            chains.high[slot] = high[i];
            if (!hit) {
                dropLatestCode<Lane>(chains.low[slot], chains.high[slot]);
            }
            // Rays are numbered from 0, so their block's number is a shift.
            const int block = static_cast<int>(static_cast<unsigned>(ray) / K);
            const int first = block * K;
            const int rays = source.count - first < K ? source.count - first : K;
            int& finished = chains.finished[block & (chains.BLOCKS - 1)];
            if (++finished == rays) {
                finished = 0;
                storeBlock(*ends, first, rays, source.rays);
            }
        }
        startChain(group, i, group.step, source);
    }
}

// How the chains' colours are made where no light's terms are worked out:
// lane-wise, a block of rays at a time (finished_chains.h), or one chain at a
// time from the group's rows, as lit chains always are (sumChain), which
// takes less code.
enum class ChainSums { IN_LANES, ONE_AT_A_TIME };

template <typename Lane, typename Rays, ChainSums SUMS = ChainSums::IN_LANES>
void traceChains(const Vector& origin, Rays& rays) {
    constexpr int K = LANES<Lane>;
    const LitLights lit = litLights();
    const SphereFields fields = sphereFields<Lane>();
    RaySource<Lane, Rays> source{rays, origin, rays.count(), 0, -K, {}, {}, {}};
    ChainGroup<Lane> groups[CHAIN_GROUPS];
    ChainEnds<Lane> chainEnds;
    ChainEnds<Lane>* ends = nullptr;
    if (SUMS == ChainSums::IN_LANES && lit.count == 0) {
        chainEnds.shades = chainShades<Lane>();
        for (int& finished : chainEnds.chains.finished) {
            finished = 0;
        }
        ends = &chainEnds;
    }
    // A lane left without a ray (fewer rays than lanes) still steps, along
    // this unit direction; nothing reads what it finds.
    const VectorOf<Lane> idleDirection(Lane(0.0), Lane(0.0), Lane(1.0));
    for (ChainGroup<Lane>& group : groups) {
        group.from = VectorOf<Lane>(origin);
        group.direction = idleDirection;
        group.depth = Lane(1.0);
        group.step = 0;
        group.idle = 0;
        group.hitNow = 0;
        group.codes = ChainCodes<Lane>{};
        group.rows = ChainRows{K, group.sphereRows, lit.count > 0, {}, {}, {}};
        for (int l = 0; l < lit.count; ++l) {
            const int light = lit.index[l];
            group.rows.lit[light] = group.litRows[light];
            group.rows.diffuse[light] = group.diffuseRows[light];
            group.rows.highlight[light] = group.highlightRows[light];
        }
        for (int i = 0; i < K; ++i) {
            startChain(group, i, 0, source);
        }
    }
    bool working = true;
    while (working) {
        working = false;
        for (ChainGroup<Lane>& group : groups) {
            if (group.idle != group.ALL) {
                retireChains(group, stepChains(group, fields, lit, ends == nullptr), ends, source);
                working = true;
            }
        }
    }
}
