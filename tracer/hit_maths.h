// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

#include "intersect.h"
#include "light.h"
#include "one_lane.h"
#include "scene.h"
#include "trace_constants.h"
#include "vector.h"

// The maths of one hit, written once over the number type: Real is double
// when trace and shade follow one ray, or a lane type (lanes.h) when the
// render pass follows several pixels' chains side by side. Each lane gets
// exactly the operations, in exactly the order, that one ray gets.

// The nearest sphere along a ray, by its index in the table (-1 for none, as
// a Real so that each lane holds its own).
template <typename Real>
struct NearestHit {
    Real distance;
    Real sphere;
};

template <typename Real>
inline NearestHit<Real> nearestHit(const VectorOf<Real>& origin, const VectorOf<Real>& direction) {
    NearestHit<Real> nearest{Real(FAR_DISTANCE), Real(-1.0)};
    for (int i = 0; i < NUM_SPHERES; ++i) {
        const Real t = intersect(spheres[i], origin, direction);
        // Strictly nearer only: on a tie the sphere earlier in the table wins.
        const auto nearer = both(t != 0.0, t < nearest.distance);
        nearest.distance = select(nearer, t, nearest.distance);
        nearest.sphere = select(nearer, Real(static_cast<double>(i)), nearest.sphere);
    }
    return nearest;
}

// What the hit's shading needs from its sphere, for each lane's own sphere.
template <typename Real>
struct HitSphere {
    VectorOf<Real> centre;
    Real shininess;
    Real reflectivity;
};

// Those fields of every sphere of the table, four entries each (those past
// the table's spheres 0), so that each lane's are picked by its sphere's
// index in one permute (pickOfFour) rather than by a select per sphere. Made
// for each render, since the table may change between them; a template of
// the lane type, as an inline function on plain doubles would also be
// compiled into the AVX paths' code, where the linker could take that copy
// for the baseline's.
struct SphereFields {
    static constexpr int ENTRIES = 4;
    double x[ENTRIES];
    double y[ENTRIES];
    double z[ENTRIES];
    double shininess[ENTRIES];
    double reflectivity[ENTRIES];
};
static_assert(NUM_SPHERES <= SphereFields::ENTRIES, "a sphere's fields are picked from four");

template <typename Real>
inline SphereFields sphereFields() {
    SphereFields fields{};
    for (int i = 0; i < NUM_SPHERES; ++i) {
        fields.x[i] = spheres[i].centre.x;
        fields.y[i] = spheres[i].centre.y;
        fields.z[i] = spheres[i].centre.z;
        fields.shininess[i] = spheres[i].shininess;
        fields.reflectivity[i] = spheres[i].reflectivity;
    }
    return fields;
}

// The sphere whose index, 0 to 3, is in each lane's word.
template <typename Real>
inline HitSphere<Real> hitSphere(const SphereFields& fields, const WordsOf<Real>& index) {
    return {VectorOf<Real>(pickOfFour<Real>(fields.x, index), pickOfFour<Real>(fields.y, index),
                           pickOfFour<Real>(fields.z, index)),
            pickOfFour<Real>(fields.shininess, index),
            pickOfFour<Real>(fields.reflectivity, index)};
}

// The mirror direction of a ray with this direction at a surface with this
// normal.
template <typename Real>
inline VectorOf<Real> mirrorDirection(const VectorOf<Real>& normal,
                                      const VectorOf<Real>& direction) {
    return normalize(direction - (2 * dot(normal, direction)) * normal);
}

// Whether another sphere lies between the point and the light. The shaded
// sphere takes part too; EPSILON keeps it from blocking its own point at the
// start of the shadow ray.
template <typename Real>
inline MaskOf<Real> isShadowed(const VectorOf<Real>& point, const VectorOf<Real>& towardsLight,
                               const Real& distanceToLight) {
    MaskOf<Real> blocked{};
    for (int j = 0; j < NUM_SPHERES; ++j) {
        const Real t = intersect(spheres[j], point, towardsLight);
        blocked = either(blocked, both(t != 0.0, t < distanceToLight));
        if (all(blocked)) {
            break;
        }
    }
    return blocked;
}

// What one light adds at a hit, as two factors of the light's colour: the
// diffuse cosine and the highlight. Where lit does not hold (the surface faces
// away, or another sphere is in the way) it adds nothing.
template <typename Real>
struct LightTermsOf {
    MaskOf<Real> lit;
    Real diffuse;
    Real highlight;
};

template <typename Real>
inline LightTermsOf<Real> lightTerms(const Light& light, const Real& shininess,
                                     const VectorOf<Real>& point, const VectorOf<Real>& normal,
                                     const VectorOf<Real>& mirror) {
    LightTermsOf<Real> terms{MaskOf<Real>{}, Real(0.0), Real(0.0)};
    const VectorOf<Real> toLight = VectorOf<Real>(light.position) - point;
    const Real distanceToLight = length(toLight);
    // normalize(toLight), without taking the same square root twice.
    const VectorOf<Real> towardsLight = toLight / distanceToLight;
    const Real diffuse = dot(normal, towardsLight);
    const auto facing = diffuse > 0;
    if (none(facing)) {
        return terms;
    }
    terms.lit = both(facing, !isShadowed(point, towardsLight, distanceToLight));
    terms.diffuse = diffuse;
    // The cosine is deliberately not clamped: with an even exponent a light
    // behind the mirror direction still gives a highlight. pow is the C
    // library's, lane by lane, and only where the light is seen.
    const Real cosine = dot(mirror, towardsLight);
    for (int i = 0; i < LANES<Real>; ++i) {
        if (lane(terms.lit, i)) {
            setLane(terms.highlight, i,
                    std::pow(lane(cosine, i), lane(shininess, i)) * SPECULAR_WEIGHT);
        }
    }
    return terms;
}
