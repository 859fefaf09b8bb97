// SPDX-License-Identifier: MIT
#pragma once

#include "chain_sum.h"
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
// hit_maths.h, the same code trace and shade use for one ray. Each chain's
// hits are kept, and when it ends its colour is summed from the deepest hit
// back in shade's order (sumChain), so it is exactly trace(origin, direction,
// 1). Its lane then takes the next ray, in the rays' order; rays may finish
// out of order, since none depends on another.
//
// Rays gives the rays and takes their colours: count() rays, the direction of
// ray i (origin is the same for all), and store(i, colour), called once for
// each ray.

// The rays not yet taken, handed out in their order.
template <typename Rays>
struct RaySource {
    Rays& rays;
    Vector origin;
    int next;
};

// One group of lanes and their chains so far.
template <typename Lane>
struct ChainGroup {
    static constexpr int K = LANES<Lane>;
    ChainHit hits[K][MAX_DEPTH];
    int length[K];
    int ray[K];
    bool busy[K];
    // How many lanes have a chain to follow.
    int working;
    VectorOf<Lane> from;
    VectorOf<Lane> direction;
    // The depth of each lane's next hit: 1 for a primary ray's first.
    Lane depth;
};

// Lane i of the group takes the next ray, or idles when there are none left.
template <typename Lane, typename Rays>
void startChain(ChainGroup<Lane>& group, int i, RaySource<Rays>& source) {
    group.busy[i] = source.next < source.rays.count();
    if (!group.busy[i]) {
        return;
    }
    group.ray[i] = source.next++;
    group.length[i] = 0;
    const Vector rayDirection = source.rays.direction(group.ray[i]);
    setLane(group.from.x, i, source.origin.x);
    setLane(group.from.y, i, source.origin.y);
    setLane(group.from.z, i, source.origin.z);
    setLane(group.direction.x, i, rayDirection.x);
    setLane(group.direction.y, i, rayDirection.y);
    setLane(group.direction.z, i, rayDirection.z);
    setLane(group.depth, i, 1.0);
}

// Every lane's next hit; a chain that ends stores its ray's colour, and its
// lane takes the next ray.
template <typename Lane, typename Rays>
void stepChains(ChainGroup<Lane>& group, const LitLights& lit, RaySource<Rays>& source) {
    const NearestHit<Lane> nearest = nearestHit(group.from, group.direction);
    LightTermsOf<Lane> terms[NUM_LIGHTS]{};
    // Where a lane's chain goes on: it hit a sphere, and the hit sends a
    // mirror ray.
    MaskOf<Lane> goesOn{};
    // One ray at a time, a ray that left the scene has no hit to shade.
    // Lanes shade all the same: their lanes that missed, or idle, compute a
    // hit that nothing reads, rarely all of them at once.
    const bool inLanes = LANES<Lane> > 1;
    if (inLanes || !none(nearest.sphere > -1.0)) {
        const HitSphere<Lane> sphere = hitSphere(nearest.sphere);
        const VectorOf<Lane> point = group.from + (nearest.distance * group.direction);
        const VectorOf<Lane> normal = normalFrom(sphere.centre, point);
        const VectorOf<Lane> mirror = mirrorDirection(normal, group.direction);
        for (int l = 0; l < lit.count; ++l) {
            terms[l] = lightTerms(lights[lit.index[l]], sphere.shininess, point, normal, mirror);
        }
        goesOn = both(nearest.sphere > -1.0, sendsMirrorRay(sphere.reflectivity, group.depth));
        group.from = point;
        group.direction = mirror;
    }
    group.depth = group.depth + Lane(1.0);
    for (int i = 0; i < group.K; ++i) {
        if (!group.busy[i]) {
            continue;
        }
        const int hitSphereIndex = static_cast<int>(lane(nearest.sphere, i));
        if (hitSphereIndex >= 0) {
            ChainHit& hit = group.hits[i][group.length[i]++];
            hit.sphere = hitSphereIndex;
            for (LightTermsOf<double>& unlit : hit.lightTerms) {
                unlit = LightTermsOf<double>{};
            }
            for (int l = 0; l < lit.count; ++l) {
                LightTermsOf<double>& light = hit.lightTerms[lit.index[l]];
                light.lit = lane(terms[l].lit, i);
                light.diffuse = lane(terms[l].diffuse, i);
                light.highlight = lane(terms[l].highlight, i);
            }
        }
        if (!lane(goesOn, i)) {
            source.rays.store(group.ray[i], sumChain(group.hits[i], group.length[i]));
            startChain(group, i, source);
            group.working += group.busy[i] ? 0 : -1;
        }
    }
}

// Two groups of lanes, stepped in turn: one group's next step does not wait
// for the other's, so while one group's chains wait for their square roots
// and divisions (the normal and the mirror direction) the processor finds the
// other group's nearest spheres.
constexpr int CHAIN_GROUPS = 2;

template <typename Lane, typename Rays>
void traceChains(const Vector& origin, Rays& rays) {
    const LitLights lit = litLights();
    RaySource<Rays> source{rays, origin, 0};
    ChainGroup<Lane> groups[CHAIN_GROUPS];
    // A lane left without a ray (fewer rays than lanes) still steps, along
    // this unit direction; nothing reads what it finds.
    const VectorOf<Lane> idleDirection(Lane(0.0), Lane(0.0), Lane(1.0));
    for (ChainGroup<Lane>& group : groups) {
        group.from = VectorOf<Lane>(origin);
        group.direction = idleDirection;
        group.depth = Lane(1.0);
        for (int i = 0; i < group.K; ++i) {
            startChain(group, i, source);
        }
        group.working = 0;
        for (const bool busy : group.busy) {
            group.working += busy ? 1 : 0;
        }
    }
    bool working = true;
    while (working) {
        working = false;
        for (ChainGroup<Lane>& group : groups) {
            if (group.working > 0) {
                stepChains(group, lit, source);
                working = true;
            }
        }
    }
}
