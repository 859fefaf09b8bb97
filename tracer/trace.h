// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "sphere.h"
#include "trace_constants.h"
#include "vector.h"

// Colour seen along a ray; the direction must be of unit length. A ray that
// hits nothing is black.
Colour trace(const Vector& origin, const Vector& direction, int depth);

// Colour of a hit on the given sphere at point, reached by a ray with the
// given unit direction and depth.
Colour shade(Sphere sphere, const Vector& point, const Vector& direction, int depth);
