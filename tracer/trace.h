// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "sphere.h"
#include "vector.h"

// A nearest hit that is not below this counts as no hit at all.
constexpr double FAR_DISTANCE = 1e308;
// Shading at this depth adds only the ambient term, so a primary ray (depth 1)
// sees at most 50 hits along its chain of mirror bounces.
constexpr int MAX_DEPTH = 50;
constexpr double SPECULAR_WEIGHT = 0.6;

// Colour seen along a ray; the direction must be of unit length. A ray that
// hits nothing is black.
Colour trace(const Vector& origin, const Vector& direction, int depth);

// Colour of a hit on the given sphere at point, reached by a ray with the
// given unit direction and depth.
Colour shade(Sphere sphere, const Vector& point, const Vector& direction, int depth);
