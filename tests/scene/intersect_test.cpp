// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "intersect.h"

namespace {

struct RayCase {
    const char* name;
    Vector origin;
    Vector direction;
    double expected;
};

const Sphere UNIT_SPHERE(Vector(0, 0, 0), 1.0, Colour(1.0), 0, 0, 0);

const RayCase RAY_CASES[] = {
    {"HitFromOutside", Vector(0, 0, 5), Vector(0, 0, -1), 4.0},
    {"FromInsideGivesExitRoot", Vector(0, 0, 0), Vector(1, 0, 0), 1.0},
    {"OnSurfaceLeaving", Vector(0, 0, 1), Vector(0, 0, 1), 0.0},
    {"OnSurfaceEntering", Vector(0, 0, 1), Vector(0, 0, -1), 2.0},
    {"PointingAway", Vector(0, 0, 5), Vector(0, 0, 1), 0.0},
    {"PassingBeside", Vector(2, 0, 5), Vector(0, 0, -1), 0.0},
    {"Tangent", Vector(1, 0, 5), Vector(0, 0, -1), 5.0},
    {"JustBeyondTangent", Vector(1.0000001, 0, 5), Vector(0, 0, -1), 0.0},
};

class IntersectTest : public testing::TestWithParam<RayCase> {};

TEST_P(IntersectTest, ReturnsNearestRootInFrontOrZero) {
    const RayCase& ray = GetParam();
    EXPECT_EQ(intersect(UNIT_SPHERE, ray.origin, ray.direction), ray.expected);
}

INSTANTIATE_TEST_SUITE_P(UnitSphere, IntersectTest, testing::ValuesIn(RAY_CASES),
                         [](const testing::TestParamInfo<RayCase>& info) {
                             return info.param.name;
                         });

// Hits come back as distances, and the threshold EPSILON decides whether a
// root right at the start of the ray counts.
TEST(IntersectThresholdTest, RootsBelowEpsilonAreNoHit) {
    const Sphere sphere(Vector(0, 0, 0), 1.0, Colour(1.0), 0, 0, 0);
    // Heading in from a hair outside, the near root is tiny but positive.
    // It is below EPSILON, so the far side is reported instead.
    const double t = intersect(sphere, Vector(0, 0, 1 + 1e-12), Vector(0, 0, -1));
    EXPECT_NEAR(t, 2.0, 1e-11);
    // A root well above EPSILON is a hit.
    EXPECT_NEAR(intersect(sphere, Vector(0, 0, 1 + 1e-6), Vector(0, 0, -1)), 1e-6, 1e-15);
}

TEST(IntersectTest, OffCentreSphereAndRadius) {
    const Sphere sphere(Vector(3, 0, 0), 2.0, Colour(1.0), 0, 0, 0);
    EXPECT_EQ(intersect(sphere, Vector(-4, 0, 0), Vector(1, 0, 0)), 5.0);
}

TEST(NormalAtTest, IsOutwardUnitVector) {
    const Sphere sphere(Vector(2, 0, 0), 1.0, Colour(1.0), 0, 0, 0);
    const Vector n = normalAt(sphere, Vector(3, 0, 0));
    EXPECT_EQ(n.x, 1);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.z, 0);
    const Vector slanted =
        normalAt(Sphere(Vector(0, 0, 0), 2.0, Colour(1.0), 0, 0, 0), Vector(0, 2, 0));
    EXPECT_EQ(slanted.y, 1);
}

}  // namespace
