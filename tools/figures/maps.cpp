// SPDX-License-Identifier: MIT
#include "maps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "image.h"
#include "render.h"
#include "scene.h"
#include "trace.h"

namespace {

// Every hit adds its sphere's ambient share of the sphere's colour; with one
// channel set to a whole number and the rest black, the red channel of a
// trace is a sum of exact quarters that reads back as a count.
int quartersOfRed(const Vector& direction) {
    const double quarters = trace(eye, direction, 1).r / SPHERE_AMBIENT;
    const double whole = std::floor(quarters);
    if (quarters != whole) {
        std::fprintf(stderr, "figures: a red channel of %.17g is not a sum of quarters\n",
                     quarters * SPHERE_AMBIENT);
        std::exit(1);
    }
    return static_cast<int>(whole);
}

std::vector<int> mapOfRedQuarters() {
    std::vector<int> map(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            map[static_cast<std::size_t>(y) * WIDTH + x] = quartersOfRed(primaryDirection(x, y));
        }
    }
    return map;
}

// Puts the scene's own spheres back when it goes out of scope.
struct SavedSpheres {
    Sphere saved[NUM_SPHERES];

    SavedSpheres() { std::copy(std::begin(spheres), std::end(spheres), std::begin(saved)); }
    ~SavedSpheres() { std::copy(std::begin(saved), std::end(saved), std::begin(spheres)); }
    SavedSpheres(const SavedSpheres&) = delete;
    SavedSpheres& operator=(const SavedSpheres&) = delete;
};

}  // namespace

std::vector<int> hitCountMap() {
    const SavedSpheres saved;
    for (Sphere& sphere : spheres) {
        sphere.colour = Colour(1, 0, 0);
    }
    return mapOfRedQuarters();
}

std::vector<int> firstHitMap() {
    const SavedSpheres saved;
    // Without its mirror a sphere ends the chain at the first hit, and a red
    // of i + 1 tells sphere i from the others.
    for (int i = 0; i < NUM_SPHERES; ++i) {
        spheres[i].colour = Colour(i + 1, 0, 0);
        spheres[i].reflectivity = 0.0;
    }
    std::vector<int> map = mapOfRedQuarters();
    for (int& index : map) {
        --index;
    }
    return map;
}
