// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "scene.h"

namespace {

TEST(SceneTest, CameraFrameLooksDownNegativeZ) {
    EXPECT_EQ(eye.x, 0);
    EXPECT_EQ(eye.y, 0);
    EXPECT_EQ(eye.z, 0.5);
    const Vector expected[3][2] = {
        {forward, Vector(0, 0, -1)}, {right, Vector(1, 0, 0)}, {up, Vector(0, 1, 0)}};
    for (const auto& pair : expected) {
        EXPECT_EQ(pair[0].x, pair[1].x);
        EXPECT_EQ(pair[0].y, pair[1].y);
        EXPECT_EQ(pair[0].z, pair[1].z);
    }
    EXPECT_TRUE(std::signbit(right.y));
}

TEST(SceneTest, SpheresTouchPairwise) {
    for (int i = 0; i < NUM_SPHERES; ++i) {
        for (int j = i + 1; j < NUM_SPHERES; ++j) {
            EXPECT_NEAR(length(spheres[i].centre - spheres[j].centre), 2.0, 1e-15) << i << " " << j;
        }
    }
}

TEST(SceneTest, SpheresAreUnitMirrorsInTableOrder) {
    const Colour colours[NUM_SPHERES] = {Colour(1, 0, 0), Colour(0, 1, 0), Colour(0, 0, 1),
                                         Colour(1, 1, 1)};
    for (int i = 0; i < NUM_SPHERES; ++i) {
        EXPECT_EQ(spheres[i].radius, 1.0);
        EXPECT_EQ(spheres[i].ambient, 0.25);
        EXPECT_EQ(spheres[i].reflectivity, 1.0);
        EXPECT_EQ(spheres[i].shininess, 10.0);
        EXPECT_EQ(spheres[i].colour.r, colours[i].r) << i;
        EXPECT_EQ(spheres[i].colour.g, colours[i].g) << i;
        EXPECT_EQ(spheres[i].colour.b, colours[i].b) << i;
    }
    // Blue below, red and green above and to the sides, white behind the gap.
    EXPECT_EQ(spheres[0].centre.y, std::sqrt(1.0 / 3.0));
    EXPECT_EQ(spheres[1].centre.x, -1.0);
    EXPECT_EQ(spheres[2].centre.y, -std::sqrt(4.0 / 3.0));
    EXPECT_EQ(spheres[3].centre.z, -std::sqrt(8.0 / 3.0));
}

TEST(SceneTest, TheOnlyLightIsBlackAndBehindTheEye) {
    EXPECT_EQ(lights[0].position.z, 1.0);
    EXPECT_EQ(lights[0].colour.r, 0.0);
    EXPECT_EQ(lights[0].colour.g, 0.0);
    EXPECT_EQ(lights[0].colour.b, 0.0);
}

}  // namespace
