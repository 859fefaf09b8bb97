// SPDX-License-Identifier: MIT
#pragma once

#include "light.h"
#include "sphere.h"
#include "vector.h"

constexpr int NUM_SPHERES = 4;
constexpr int NUM_LIGHTS = 1;

constexpr double SPHERE_RADIUS = 1.0;
constexpr double SPHERE_AMBIENT = 0.25;
constexpr double SPHERE_REFLECTIVITY = 1.0;
constexpr double SPHERE_SHININESS = 10.0;

// The camera frame. Each vector is computed from the ones before it, so they
// are defined, and therefore initialised, in this order in one file.
extern Vector eye;
extern Vector target;
extern Vector forward;
extern Vector right;
extern Vector up;

extern Light lights[NUM_LIGHTS];
extern Sphere spheres[NUM_SPHERES];
