// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "vector.h"

struct Sphere {
    Vector centre;
    double radius = 1.0;
    // Fraction of the sphere's own colour added at every hit.
    double ambient = 0.0;
    // Weight of the mirror image; a sphere with none traces no mirror ray.
    double reflectivity = 0.0;
    double shininess = 0.0;
    Colour colour = Colour(1.0);

    // The tracer never uses a default sphere (it marks a miss by the index -1,
    // hit_maths.h): it only fills arrays that copies of the scene's spheres
    // overwrite at once, as where the tests and the figure tool save them.
    Sphere() = default;
    Sphere(const Vector& centreValue, double radiusValue, const Colour& colourValue,
           double ambientValue, double reflectivityValue, double shininessValue)
        : centre(centreValue),
          radius(radiusValue),
          ambient(ambientValue),
          reflectivity(reflectivityValue),
          shininess(shininessValue),
          colour(colourValue) {}
};
