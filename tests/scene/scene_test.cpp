// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "components.h"
#include "scene.h"

namespace {

TEST(SceneTest, CameraFrameLooksDownNegativeZ) {
    EXPECT_EQ(eye.x, 0);
    EXPECT_EQ(eye.y, 0);
    EXPECT_EQ(eye.z, 0.5);
    EXPECT_TRUE(componentsAre(forward, 0, 0, -1));
    EXPECT_TRUE(componentsAre(right, 1, 0, 0));
    EXPECT_TRUE(componentsAre(up, 0, 1, 0));
    // componentsAre compares with ==, which takes -0.0 for 0, so only the sign bit shows that
    // right.y is the negative zero the cross product of (0, 0, -1) and (0, 1, 0) gives.
    EXPECT_TRUE(std::signbit(right.y));
}

TEST(SceneTest, SpheresTouchPairwise) {
    for (int i = 0; i < NUM_SPHERES; ++i) {
        for (int j = i + 1; j < NUM_SPHERES; ++j) {
            // Both radii are 1, so touching means centres 2 apart: for spheres 0 and 2, sqrt(1² +
            // 1.732²) = 2. The centres are rounded roots, hence the tolerance.
            EXPECT_NEAR(length(spheres[i].centre - spheres[j].centre), 2.0, 1e-15) << i << " " << j;
        }
    }
}

// The order matters because other tests pick spheres by index, such as 0 for red and 1 for green.
TEST(SceneTest, SpheresAreUnitMirrorsInTableOrder) {
    const Colour colours[NUM_SPHERES] = {Colour(1, 0, 0), Colour(0, 1, 0), Colour(0, 0, 1),
                                         Colour(1, 1, 1)};
    for (int i = 0; i < NUM_SPHERES; ++i) {
        EXPECT_EQ(spheres[i].radius, 1.0);
        EXPECT_EQ(spheres[i].ambient, 0.25);
        EXPECT_EQ(spheres[i].reflectivity, 1.0);
        EXPECT_EQ(spheres[i].shininess, 10.0);
        EXPECT_TRUE(componentsAre(spheres[i].colour, colours[i].r, colours[i].g, colours[i].b))
            << i;
    }
}

// Blue below, red and green above and to the sides, white behind the gap:
// the correctly rounded square roots of 1/3, 4/3 and 8/3. Written 1/sqrt(3),
// say, a centre would be one bit off.
TEST(SceneTest, SphereCentresAreExact) {
    const double centres[NUM_SPHERES][3] = {
        {1, 0x1.279a74590331cp-1, 0},
        {-1, 0x1.279a74590331cp-1, 0},
        {0, -0x1.279a74590331cp+0, 0},
        {0, 0, -0x1.a20bd700c2c3ep+0},
    };
    for (int i = 0; i < NUM_SPHERES; ++i) {
        EXPECT_TRUE(componentsAre(spheres[i].centre, centres[i][0], centres[i][1], centres[i][2]))
            << "sphere " << i;
    }
}

TEST(SceneTest, TheOnlyLightIsBlackAndBehindTheEye) {
    // The eye is at z = 0.5 and looks towards -z, so z = 1 lies behind it.
    EXPECT_EQ(lights[0].position.z, 1.0);
    EXPECT_EQ(lights[0].colour.r, 0.0);
    EXPECT_EQ(lights[0].colour.g, 0.0);
    EXPECT_EQ(lights[0].colour.b, 0.0);
}

}  // namespace
