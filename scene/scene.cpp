// SPDX-License-Identifier: MIT
#include "scene.h"

#include <cmath>

#include "vector.h"

// Everything here is initialised before main, top to bottom within this file;
// the camera vectors depend on one another and the order is deliberate.

Vector eye(0, 0, 0.5);
Vector target(0, 0, 0);
Vector forward = normalize(target - eye);
Vector right = normalize(cross(forward, Vector(0, 1, 0)));
Vector up = normalize(cross(right, forward));

// The light sits behind the eye but is black: the picture is made of the
// spheres' ambient terms and their mirror images alone.
Light lights[NUM_LIGHTS] = {
    Light(Vector(0, 0, 1), 0 * Colour(1, 1, 1)),
};

// Four touching unit spheres whose centres form a regular tetrahedron with
// edge 2. The first three lie around the origin in the plane z = 0, so the
// eye looks through the gap between them at the fourth.
Sphere spheres[NUM_SPHERES] = {
    Sphere(Vector(1, std::sqrt(1.0 / 3.0), 0), SPHERE_RADIUS, Colour(1, 0, 0), SPHERE_AMBIENT,
           SPHERE_REFLECTIVITY, SPHERE_SHININESS),
    Sphere(Vector(-1, std::sqrt(1.0 / 3.0), 0), SPHERE_RADIUS, Colour(0, 1, 0), SPHERE_AMBIENT,
           SPHERE_REFLECTIVITY, SPHERE_SHININESS),
    Sphere(Vector(0, -std::sqrt(4.0 / 3.0), 0), SPHERE_RADIUS, Colour(0, 0, 1), SPHERE_AMBIENT,
           SPHERE_REFLECTIVITY, SPHERE_SHININESS),
    Sphere(Vector(0, 0, -std::sqrt(8.0 / 3.0)), SPHERE_RADIUS, Colour(1, 1, 1), SPHERE_AMBIENT,
           SPHERE_REFLECTIVITY, SPHERE_SHININESS),
};
