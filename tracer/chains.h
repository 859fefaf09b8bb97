// SPDX-License-Identifier: MIT
#pragma once

#include "chain_sum.h"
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
template <typename Lane, typename Rays>
void traceChains(const Vector& origin, Rays& rays) {
    constexpr int K = LANES<Lane>;
    const LitLights lit = litLights();
    const int count = rays.count();

    ChainHit hits[K][MAX_DEPTH];
    int length[K];
    int ray[K];
    bool busy[K];
    VectorOf<Lane> from(origin);
    VectorOf<Lane> direction(origin);
    int next = 0;
    // Lane i takes the next ray, or idles when there are none left.
    const auto start = [&](int i) {
        busy[i] = next < count;
        if (!busy[i]) {
            return;
        }
        ray[i] = next++;
        length[i] = 0;
        const Vector rayDirection = rays.direction(ray[i]);
        setLane(from.x, i, origin.x);
        setLane(from.y, i, origin.y);
        setLane(from.z, i, origin.z);
        setLane(direction.x, i, rayDirection.x);
        setLane(direction.y, i, rayDirection.y);
        setLane(direction.z, i, rayDirection.z);
    };
    for (int i = 0; i < K; ++i) {
        start(i);
    }
    int working = next;
    while (working > 0) {
        const NearestHit<Lane> nearest = nearestHit(from, direction);
        LightTermsOf<Lane> terms[NUM_LIGHTS]{};
        // One ray at a time, a ray that left the scene has no hit to shade.
        // Lanes shade all the same: their lanes that missed, or idle, compute
        // a hit that nothing reads, rarely all of them at once.
        if (LANES < Lane >> 1 || !none(nearest.sphere > -1.0)) {
            const HitSphere<Lane> sphere = hitSphere(nearest.sphere);
            const VectorOf<Lane> point = from + (nearest.distance * direction);
            const VectorOf<Lane> normal = normalFrom(sphere.centre, point);
            const VectorOf<Lane> mirror = mirrorDirection(normal, direction);
            for (int l = 0; l < lit.count; ++l) {
                terms[l] =
                    lightTerms(lights[lit.index[l]], sphere.shininess, point, normal, mirror);
            }
            from = point;
            direction = mirror;
        }
        for (int i = 0; i < K; ++i) {
            if (!busy[i]) {
                continue;
            }
            const int hitSphereIndex = static_cast<int>(lane(nearest.sphere, i));
            bool ended = hitSphereIndex < 0;
            if (!ended) {
                ChainHit& hit = hits[i][length[i]++];
                hit.sphere = hitSphereIndex;
                for (int l = 0; l < NUM_LIGHTS; ++l) {
                    hit.lit[l] = false;
                }
                for (int l = 0; l < lit.count; ++l) {
                    const int light = lit.index[l];
                    hit.lit[light] = lane(terms[l].lit, i);
                    hit.diffuse[light] = lane(terms[l].diffuse, i);
                    hit.highlight[light] = lane(terms[l].highlight, i);
                }
                // The depth limit, or a sphere that does not mirror: no
                // mirror ray.
                ended = length[i] >= MAX_DEPTH || !(spheres[hitSphereIndex].reflectivity > 0);
            }
            if (ended) {
                rays.store(ray[i], sumChain(hits[i], length[i]));
                start(i);
                working += busy[i] ? 0 : -1;
            }
        }
    }
}
