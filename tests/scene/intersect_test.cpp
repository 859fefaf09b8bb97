// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <ostream>

#include "components.h"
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

// Without this GoogleTest prints a case as its raw bytes, the name's address
// and padding included, and every build's test names differ.
std::ostream& operator<<(std::ostream& out, const RayCase& rayCase) { return out << rayCase.name; }

class IntersectTest : public testing::TestWithParam<RayCase> {};

TEST_P(IntersectTest, ReturnsNearestRootInFrontOrZero) {
    const RayCase& ray = GetParam();
    EXPECT_EQ(intersect(UNIT_SPHERE, ray.origin, ray.direction), ray.expected);
}

INSTANTIATE_TEST_SUITE_P(UnitSphere, IntersectTest, testing::ValuesIn(RAY_CASES),
                         [](const testing::TestParamInfo<RayCase>& info) {
                             return info.param.name;
                         });

// Roots below 1e-10 are no hits, so that a ray leaving a surface does not
// hit it again at (or within rounding of) its start. Heading in from just
// outside, the near root is the distance to the surface: at 1e-9 it counts,
// at 1e-11 (and 1e-12) the far side is reported instead.
struct ThresholdCase {
    double outside;
    double expected;
    double tolerance;
};

TEST(IntersectThresholdTest, RootsBelowTheThresholdAreNoHit) {
    const ThresholdCase cases[] = {
        {1e-6, 1e-6, 1e-15},
        {1e-9, 1e-9, 1e-15},
        {1e-11, 2.0, 1e-9},
        {1e-12, 2.0, 1e-9},
    };
    for (const ThresholdCase& c : cases) {
        EXPECT_NEAR(intersect(UNIT_SPHERE, Vector(0, 0, 1 + c.outside), Vector(0, 0, -1)),
                    c.expected, c.tolerance)
            << c.outside << " outside";
    }
}

TEST(IntersectTest, OffCentreSphereAndRadius) {
    const Sphere sphere(Vector(3, 0, 0), 2.0, Colour(1.0), 0, 0, 0);
    EXPECT_EQ(intersect(sphere, Vector(-4, 0, 0), Vector(1, 0, 0)), 5.0);
}

TEST(NormalAtTest, IsOutwardUnitVector) {
    const Sphere sphere(Vector(2, 0, 0), 1.0, Colour(1.0), 0, 0, 0);
    EXPECT_TRUE(componentsAre(normalAt(sphere, Vector(3, 0, 0)), 1, 0, 0));
    const Vector slanted =
        normalAt(Sphere(Vector(0, 0, 0), 2.0, Colour(1.0), 0, 0, 0), Vector(0, 2, 0));
    EXPECT_EQ(slanted.y, 1);
}

}  // namespace
