// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "scene.h"

// Tests that change the scene tables derive from this; the fixed scene is put
// back after every test so the others still see it.
class SceneOverride : public testing::Test {
protected:
    void SetUp() override {
        std::copy(std::begin(spheres), std::end(spheres), std::begin(savedSpheres));
        std::copy(std::begin(lights), std::end(lights), std::begin(savedLights));
    }

    void TearDown() override {
        std::copy(std::begin(savedSpheres), std::end(savedSpheres), std::begin(spheres));
        std::copy(std::begin(savedLights), std::end(savedLights), std::begin(lights));
    }

    // Moves every sphere far out of the way, so a test only sees the ones it
    // places itself.
    static void clearSpheres() {
        for (int i = 0; i < NUM_SPHERES; ++i) {
            spheres[i] = Sphere(Vector(1000.0 * (i + 1), 1000, 1000), 1.0, Colour(1.0), 0, 0, 0);
        }
    }

private:
    Sphere savedSpheres[NUM_SPHERES];
    Light savedLights[NUM_LIGHTS];
};
