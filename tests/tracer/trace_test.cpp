// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <utility>

#include "components.h"
#include "render.h"
#include "scene.h"
#include "scene_override.h"
#include "terms_order.h"
#include "trace.h"

namespace {

TEST(TraceFixedSceneTest, RayThatMissesIsBlack) {
    EXPECT_TRUE(componentsAre(trace(eye, Vector(0, 0, 1), 1), 0, 0, 0));
}

// A ray aimed head-on at the red sphere from outside the cluster is mirrored
// straight back and leaves: one hit, a quarter of red.
TEST(TraceFixedSceneTest, SingleHitAddsAQuarterOfTheSphereColour) {
    const Vector origin(10, spheres[0].centre.y, 0);
    EXPECT_TRUE(componentsAre(trace(origin, Vector(-1, 0, 0), 1), 0.25, 0, 0));
}

TEST(TraceFixedSceneTest, CentreRayBouncesOffWhiteAndLeaves) {
    EXPECT_TRUE(componentsAre(trace(eye, forward, 1), 0.25, 0.25, 0.25));
}

TEST(ShadeFixedSceneTest, AtTheDepthLimitOnlyAmbientIsAdded) {
    const Vector point = spheres[0].centre + Vector(0, 0, 1);
    EXPECT_TRUE(componentsAre(shade(spheres[0], point, Vector(0, 0, -1), 50), 0.25, 0, 0));
}

// With every sphere coloured (1, 0, 0) the red channel counts the hits of a
// chain exactly (0.25 per hit), which shows where the depth limit cuts it.
class HitCountTest : public SceneOverride {
protected:
    void SetUp() override {
        SceneOverride::SetUp();
        for (Sphere& sphere : spheres) {
            sphere.colour = Colour(1, 0, 0);
        }
    }

    static int hits(const Vector& origin, const Vector& direction, int depth) {
        return static_cast<int>(trace(origin, direction, depth).r / 0.25);
    }

    // Pixel (1, 59): a ray caught between the blue and the green sphere.
    static Vector trappedDirection() { return primaryDirection(1, 59); }
};

// A primary ray starts at depth 1 and shading at depth 50 adds the ambient
// term alone, so a chain that never escapes has exactly 50 hits.
TEST_F(HitCountTest, ChainStopsAfterFiftyHits) {
    EXPECT_EQ(hits(eye, trappedDirection(), 1), 50);
    EXPECT_EQ(hits(eye, trappedDirection(), 2), 49);
    EXPECT_EQ(hits(eye, trappedDirection(), 49), 2);
    EXPECT_EQ(hits(eye, trappedDirection(), 50), 1);
}

TEST_F(HitCountTest, ThirtySixPrimaryRaysReachTheDepthLimit) {
    int atLimit = 0;
    for (int y = 0; y < 280; ++y) {
        for (int x = 0; x < 280; ++x) {
            const int count = hits(eye, primaryDirection(x, y), 1);
            ASSERT_LE(count, 50);
            atLimit += count == 50 ? 1 : 0;
        }
    }
    EXPECT_EQ(atLimit, 36);
}

TEST_F(HitCountTest, SphereThatDoesNotMirrorEndsTheChain) {
    for (Sphere& sphere : spheres) {
        sphere.reflectivity = 0.0;
    }
    EXPECT_EQ(hits(eye, trappedDirection(), 1), 1);
}

// A lone red sphere at the origin (ambient 0.1, shininess 10) under one
// light, to see the light terms on their own: a case places the light, may
// add a second sphere (to block the light, or to be seen in the mirror),
// gives the red sphere's reflectivity and shades one point of it.
struct LitCase {
    const char* name;
    Light light;
    Sphere other;
    double reflectivity;
    Vector point;
    Vector direction;
    int depth;
    Colour expected;
};

std::ostream& operator<<(std::ostream& out, const LitCase& litCase) { return out << litCase.name; }

const Vector TOP(0, 0, 1);
const Vector DOWN(0, 0, -1);
const Light WHITE_ABOVE(Vector(0, 0, 10), Colour(1, 1, 1));
// In the tangent plane at TOP: the diffuse cosine there is exactly 0.
const Light GRAZING(Vector(10, 0, 1), Colour(1, 1, 1));
const Sphere NONE(Vector(5000, 1000, 1000), 1.0, Colour(1.0), 0, 0, 0);
// 60 degrees off the normal at TOP, so that the diffuse cosine is 1/2; the
// mirror cosine is +1/2 for a ray coming down and -1/2 for one going up.
const Light SIXTY_DEGREES(TOP + 4.0 * Vector(std::sqrt(3.0) / 2, 0, 0.5), Colour(1, 1, 1));
// 0.5 + 0.5^10 * 0.6: the mirror cosine is not clamped, and with the even
// exponent a highlight behind the mirror direction is as bright.
const double SIXTY_DEGREES_LIGHT = 0.5005859375;

const LitCase LIT_CASES[] = {
    // Head-on: the diffuse cosine and the mirror cosine are both 1.
    {"FacingTheLight", WHITE_ABOVE, NONE, 0, TOP, DOWN, 1, Colour(1.7, 1.6, 1.6)},
    {"OneBelowTheDepthLimit", WHITE_ABOVE, NONE, 0, TOP, DOWN, 49, Colour(1.7, 1.6, 1.6)},
    {"LightTermsScaleWithTheLightColourOnly", Light(Vector(0, 0, 10), Colour(0.5, 0, 2)), NONE, 0,
     TOP, DOWN, 1, Colour(0.9, 0, 3.2)},
    {"AtTheDepthLimitOnlyAmbient", WHITE_ABOVE, NONE, 0, TOP, DOWN, 50, Colour(0.1, 0, 0)},
    {"BeyondTheDepthLimitOnlyAmbient", WHITE_ABOVE, NONE, 0, TOP, DOWN, 55, Colour(0.1, 0, 0)},
    {"SurfaceFacingAway", WHITE_ABOVE, NONE, 0, Vector(0, 0, -1), Vector(0, 0, 1), 1,
     Colour(0.1, 0, 0)},
    {"GrazingLightHeadOn", GRAZING, NONE, 0, TOP, DOWN, 1, Colour(0.1, 0, 0)},
    // The mirror direction (0.6, 0, 0.8) leans towards the grazing light, so
    // counting a zero cosine as lit would add a highlight of 0.6^10 * 0.6.
    {"GrazingLightSeenObliquely", GRAZING, NONE, 0, TOP, Vector(0.6, 0, -0.8), 1,
     Colour(0.1, 0, 0)},
    {"BlockedLight", WHITE_ABOVE, Sphere(Vector(0, 0, 5), 1.0, Colour(0, 1, 0), 0.1, 0.0, 10.0), 0,
     TOP, DOWN, 1, Colour(0.1, 0, 0)},
    {"SphereBeyondTheLightCastsNoShadow", WHITE_ABOVE,
     Sphere(Vector(0, 0, 15), 1.0, Colour(0, 1, 0), 0.1, 0.0, 10.0), 0, TOP, DOWN, 1,
     Colour(1.7, 1.6, 1.6)},
    {"PositiveMirrorCosine", SIXTY_DEGREES, NONE, 0, TOP, DOWN, 1,
     Colour(0.1 + SIXTY_DEGREES_LIGHT, SIXTY_DEGREES_LIGHT, SIXTY_DEGREES_LIGHT)},
    {"NegativeMirrorCosineStillGivesAHighlight", SIXTY_DEGREES, NONE, 0, TOP, Vector(0, 0, 1), 1,
     Colour(0.1 + SIXTY_DEGREES_LIGHT, SIXTY_DEGREES_LIGHT, SIXTY_DEGREES_LIGHT)},
    // Straight up from TOP the mirror ray meets the other sphere, a quarter
    // green, whose colour comes back weighted by the reflectivity.
    {"MirrorIsWeightedByReflectivity", Light(Vector(0, 0, 10), Colour(0.0)),
     Sphere(Vector(0, 0, 5), 1.0, Colour(0, 1, 0), 0.25, 0.0, 10.0), 0.5, TOP, DOWN, 1,
     Colour(0.1, 0.125, 0)},
};

class LitSceneTest : public SceneOverride, public testing::WithParamInterface<LitCase> {
protected:
    void SetUp() override {
        SceneOverride::SetUp();
        clearSpheres();
        spheres[0] = Sphere(Vector(0, 0, 0), 1.0, Colour(1, 0, 0), 0.1, 0.0, 10.0);
    }
};

TEST_P(LitSceneTest, ShadesThePoint) {
    const LitCase& lit = GetParam();
    lights[0] = lit.light;
    spheres[1] = lit.other;
    spheres[0].reflectivity = lit.reflectivity;
    const Colour& expected = lit.expected;
    EXPECT_TRUE(componentsAre(shade(spheres[0], lit.point, lit.direction, lit.depth), expected.r,
                              expected.g, expected.b, Tolerance::FOUR_ULPS));
}

INSTANTIATE_TEST_SUITE_P(OneSphere, LitSceneTest, testing::ValuesIn(LIT_CASES),
                         [](const testing::TestParamInfo<LitCase>& info) {
                             return info.param.name;
                         });

// The light's terms are worked out before the mirror ray but must still be
// added after it (terms_order.h).
TEST_F(LitSceneTest, TermsAreAddedAmbientMirrorDiffuseHighlight) {
    terms_order::placeSpheres();
    int telling = 0;
    for (const terms_order::Expected& expected : terms_order::expectedSums()) {
        lights[0] = Light(expected.light, Colour(1, 1, 1));
        const Colour colour = shade(spheres[0], terms_order::TOP, terms_order::DOWN, 1);
        EXPECT_EQ(colour.r, expected.red) << "light at " << expected.light.x << ", "
                                          << expected.light.y << ", " << expected.light.z;
        EXPECT_EQ(colour.g, expected.green);
        telling += expected.telling ? 1 : 0;
    }
    ASSERT_GE(telling, 1) << "no light position tells the orders of the sum apart";
}

// A light whose colour is exactly black adds exactly zero, so its work is
// skipped; any other light keeps all of it. The sign of a zero tells the two
// apart: the sphere's ambient term is (-0, -0, -0), which stays negative only
// if nothing is added to it, while adding a light's +0 makes it +0.
struct BlackLightCase {
    const char* name;
    Colour light;
    bool skipped;
    double blue;
};

std::ostream& operator<<(std::ostream& out, const BlackLightCase& blackCase) {
    return out << blackCase.name;
}

const BlackLightCase BLACK_LIGHT_CASES[] = {
    {"Black", Colour(0, 0, 0), true, -0.0},
    {"NegativeZerosAreBlackToo", Colour(-0.0, 0, -0.0), true, -0.0},
    // Head-on, the diffuse cosine and the mirror cosine are 1: 1 + 0.6.
    {"BlackButBlue", Colour(0, 0, 1), false, 1.6},
    // 1 * 5e-324 + (1 * 0.6) * 5e-324, the second rounded up to 5e-324.
    {"BlackButTheSmallestBlue", Colour(0, 0, 5e-324), false, 1e-323},
};

class BlackLightTest : public SceneOverride, public testing::WithParamInterface<BlackLightCase> {
protected:
    void SetUp() override {
        SceneOverride::SetUp();
        clearSpheres();
        spheres[0] = Sphere(Vector(0, 0, 0), 1.0, Colour(-0.0, -0.0, -0.0), 0.1, 0.0, 10.0);
    }
};

TEST_P(BlackLightTest, SkippedOnlyWhenAllThreeChannelsAreZero) {
    const BlackLightCase& blackCase = GetParam();
    lights[0] = Light(WHITE_ABOVE.position, blackCase.light);
    const Colour colour = shade(spheres[0], TOP, DOWN, 1);
    EXPECT_EQ(std::signbit(colour.r), blackCase.skipped);
    EXPECT_EQ(std::signbit(colour.g), blackCase.skipped);
    EXPECT_EQ(colour.r, 0.0);
    EXPECT_EQ(colour.g, 0.0);
    // Every cosine here is exactly 1, and pow(1, 10) is 1 in any C library.
    EXPECT_EQ(std::signbit(colour.b), std::signbit(blackCase.blue));
    EXPECT_EQ(colour.b, blackCase.blue);
}

INSTANTIATE_TEST_SUITE_P(OneSphere, BlackLightTest, testing::ValuesIn(BLACK_LIGHT_CASES),
                         [](const testing::TestParamInfo<BlackLightCase>& info) {
                             return info.param.name;
                         });

class LitTraceTest : public SceneOverride {
protected:
    void SetUp() override {
        SceneOverride::SetUp();
        clearSpheres();
        spheres[0] = Sphere(Vector(0, 0, 0), 1.0, Colour(1, 0, 0), 0.1, 0.0, 10.0);
        lights[0] = WHITE_ABOVE;
    }
};

TEST_F(LitTraceTest, TracingFindsTheSameShading) {
    EXPECT_TRUE(
        componentsAre(trace(Vector(0, 0, 5), DOWN, 1), 1.7, 1.6, 1.6, Tolerance::FOUR_ULPS));
}

TEST_F(LitTraceTest, TieGoesToTheEarlierSphere) {
    lights[0].colour = Colour(0.0);
    spheres[1] = Sphere(Vector(0, 0, 0), 1.0, Colour(0, 1, 0), 0.1, 0.0, 10.0);
    EXPECT_TRUE(componentsAre(trace(Vector(0, 0, 5), DOWN, 1), 0.1, 0, 0));
    std::swap(spheres[0], spheres[1]);
    EXPECT_TRUE(componentsAre(trace(Vector(0, 0, 5), DOWN, 1), 0, 0.1, 0));
}

}  // namespace
