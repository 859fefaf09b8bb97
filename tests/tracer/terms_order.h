// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <vector>

#include "scene.h"

// The order in which a hit adds its terms, ambient, then mirror, then the
// light's diffuse, then its highlight, told apart by sums worked out here.
// A red sphere at the origin (ambient 0.1, mirroring) is hit at its top,
// head-on from above; its mirror ray meets a red sphere above it (ambient
// 0.25, not mirroring) that the light, up and to the side, does not reach, so
// the mirror term is exactly a quarter of red. Whether another order gives
// other bits depends on the last bits of pow, which differ between C
// libraries, so the light is put at several places and at least one of them
// must tell the orders apart.
namespace terms_order {

// The shaded point, and where a ray from above that reaches it starts.
const Vector TOP(0, 0, 1);
const Vector ABOVE(0, 0, 2.5);
const Vector DOWN(0, 0, -1);

// What a hit at TOP adds up to with the white light at one place.
struct Expected {
    Vector light;
    double red;
    double green;
    // Whether any other order of the four terms gives another red.
    bool telling;
};

// The two spheres; the others are expected out of the way.
inline void placeSpheres() {
    spheres[0] = Sphere(Vector(0, 0, 0), 1.0, Colour(1, 0, 0), 0.1, 1.0, 10.0);
    spheres[1] = Sphere(Vector(0, 0, 5), 1.0, Colour(1, 0, 0), 0.25, 0.0, 10.0);
}

inline std::vector<Expected> expectedSums() {
    std::vector<Expected> sums;
    for (const Vector& light :
         {Vector(3, 0, 10), Vector(2, 1, 7), Vector(-4, 3, 9), Vector(5, -2, 6), Vector(1, 4, 8)}) {
        const Vector towardsLight = normalize(light - TOP);
        // The normal and the mirror direction at TOP are both straight up.
        const double diffuse = dot(Vector(0, 0, 1), towardsLight);
        const double highlight = std::pow(dot(Vector(0, 0, 1), towardsLight), 10.0) * 0.6;
        const double inOrder = ((0.1 + 0.25) + diffuse) + highlight;
        const bool telling = inOrder != ((0.1 + diffuse) + highlight) + 0.25 &&
                             inOrder != ((0.1 + diffuse) + 0.25) + highlight;
        sums.push_back({light, inOrder, diffuse + highlight, telling});
    }
    return sums;
}

}  // namespace terms_order
