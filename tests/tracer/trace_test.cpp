// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "render.h"
#include "scene.h"
#include "scene_override.h"
#include "trace.h"

namespace {

void expectColour(const Colour& actual, double r, double g, double b) {
    EXPECT_DOUBLE_EQ(actual.r, r);
    EXPECT_DOUBLE_EQ(actual.g, g);
    EXPECT_DOUBLE_EQ(actual.b, b);
}

TEST(TraceFixedSceneTest, RayThatMissesIsBlack) {
    const Colour behind = trace(eye, Vector(0, 0, 1), 1);
    EXPECT_EQ(behind.r, 0.0);
    EXPECT_EQ(behind.g, 0.0);
    EXPECT_EQ(behind.b, 0.0);
}

// A ray aimed head-on at the red sphere from outside the cluster is mirrored
// straight back and leaves: one hit, a quarter of red.
TEST(TraceFixedSceneTest, SingleHitAddsAQuarterOfTheSphereColour) {
    const Vector origin(10, spheres[0].centre.y, 0);
    expectColour(trace(origin, Vector(-1, 0, 0), 1), 0.25, 0, 0);
}

TEST(TraceFixedSceneTest, CentreRayBouncesOffWhiteAndLeaves) {
    expectColour(trace(eye, forward, 1), 0.25, 0.25, 0.25);
}

TEST(ShadeFixedSceneTest, AtTheDepthLimitOnlyAmbientIsAdded) {
    const Vector point = spheres[0].centre + Vector(0, 0, 1);
    const Colour atLimit = shade(spheres[0], point, Vector(0, 0, -1), MAX_DEPTH);
    EXPECT_EQ(atLimit.r, 0.25);
    EXPECT_EQ(atLimit.g, 0.0);
    EXPECT_EQ(atLimit.b, 0.0);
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

TEST_F(HitCountTest, ChainStopsAfterMaxDepthHits) {
    EXPECT_EQ(hits(eye, trappedDirection(), 1), MAX_DEPTH);
    EXPECT_EQ(hits(eye, trappedDirection(), 2), MAX_DEPTH - 1);
    EXPECT_EQ(hits(eye, trappedDirection(), MAX_DEPTH - 1), 2);
    EXPECT_EQ(hits(eye, trappedDirection(), MAX_DEPTH), 1);
}

TEST_F(HitCountTest, ThirtySixPrimaryRaysReachTheDepthLimit) {
    int atLimit = 0;
    for (int y = 0; y < 280; ++y) {
        for (int x = 0; x < 280; ++x) {
            const int count = hits(eye, primaryDirection(x, y), 1);
            ASSERT_LE(count, MAX_DEPTH);
            atLimit += count == MAX_DEPTH ? 1 : 0;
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

// A lone sphere under a white light, with no mirror term, to see the light
// terms on their own.
class LitSceneTest : public SceneOverride {
protected:
    void SetUp() override {
        SceneOverride::SetUp();
        clearSpheres();
        spheres[0] = Sphere(Vector(0, 0, 0), 1.0, Colour(1, 0, 0), 0.1, 0.0, 10.0);
        lights[0] = Light(Vector(0, 0, 10), Colour(1, 1, 1));
    }

    const Vector top = Vector(0, 0, 1);
};

TEST_F(LitSceneTest, FacingTheLightAddsDiffuseAndSpecular) {
    // Head-on: the diffuse cosine and the mirror cosine are both 1.
    const double expectedRed = (0.1 + 1.0) + 0.6;
    expectColour(trace(Vector(0, 0, 5), Vector(0, 0, -1), 1), expectedRed, 1.6, 1.6);
    expectColour(shade(spheres[0], top, Vector(0, 0, -1), MAX_DEPTH - 1), expectedRed, 1.6, 1.6);
}

TEST_F(LitSceneTest, LightTermsScaleWithTheLightColourOnly) {
    lights[0].colour = Colour(0.5, 0, 2);
    expectColour(shade(spheres[0], top, Vector(0, 0, -1), 1), 0.1 + 0.5 + 0.3, 0, 2 + 1.2);
}

TEST_F(LitSceneTest, AtTheDepthLimitTheLightAddsNothing) {
    expectColour(shade(spheres[0], top, Vector(0, 0, -1), MAX_DEPTH), 0.1, 0, 0);
    expectColour(shade(spheres[0], top, Vector(0, 0, -1), MAX_DEPTH + 5), 0.1, 0, 0);
}

TEST_F(LitSceneTest, SurfaceFacingAwayGetsNoLight) {
    expectColour(shade(spheres[0], Vector(0, 0, -1), Vector(0, 0, 1), 1), 0.1, 0, 0);
    // Grazing: the light lies in the tangent plane, so the cosine is 0.
    lights[0].position = Vector(10, 0, 1);
    expectColour(shade(spheres[0], top, Vector(0, 0, -1), 1), 0.1, 0, 0);
}

TEST_F(LitSceneTest, BlockedLightAddsNothing) {
    spheres[2] = Sphere(Vector(0, 0, 5), 1.0, Colour(0, 1, 0), 0.1, 0.0, 10.0);
    expectColour(shade(spheres[0], top, Vector(0, 0, -1), 1), 0.1, 0, 0);
    // A sphere beyond the light does not cast a shadow on this side of it.
    spheres[2].centre = Vector(0, 0, 15);
    expectColour(shade(spheres[0], top, Vector(0, 0, -1), 1), 1.7, 1.6, 1.6);
}

// The mirror cosine is not clamped: with the even exponent 10, a light at
// -0.5 from the mirror direction shines as brightly as one at +0.5.
TEST_F(LitSceneTest, NegativeMirrorCosineStillGivesAHighlight) {
    // The light is 60 degrees off the normal, so the diffuse cosine is 0.5.
    lights[0].position = top + 4.0 * Vector(std::sqrt(3.0) / 2, 0, 0.5);
    const Colour fromOutside = shade(spheres[0], top, Vector(0, 0, -1), 1);  // mirror (0, 0, 1)
    const Colour fromInside = shade(spheres[0], top, Vector(0, 0, 1), 1);    // mirror (0, 0, -1)
    const double cosine = normalize(lights[0].position - top).z;
    const double expected = cosine + std::pow(cosine, 10.0) * 0.6;
    EXPECT_EQ(fromInside.g, fromOutside.g);
    EXPECT_DOUBLE_EQ(fromInside.g, expected);
    EXPECT_GT(fromInside.g, cosine);
}

TEST_F(LitSceneTest, MirrorAddsTheReflectedColourWeightedByReflectivity) {
    lights[0].colour = Colour(0.0);
    spheres[0].reflectivity = 0.5;
    // Straight up from the top of sphere 0 the mirror ray meets sphere 1.
    spheres[1] = Sphere(Vector(0, 0, 5), 1.0, Colour(0, 1, 0), 0.25, 0.0, 10.0);
    expectColour(shade(spheres[0], top, Vector(0, 0, -1), 1), 0.1, 0.125, 0);
}

TEST_F(LitSceneTest, TieGoesToTheEarlierSphere) {
    lights[0].colour = Colour(0.0);
    spheres[1] = Sphere(Vector(0, 0, 0), 1.0, Colour(0, 1, 0), 0.1, 0.0, 10.0);
    expectColour(trace(Vector(0, 0, 5), Vector(0, 0, -1), 1), 0.1, 0, 0);
    std::swap(spheres[0], spheres[1]);
    expectColour(trace(Vector(0, 0, 5), Vector(0, 0, -1), 1), 0, 0.1, 0);
}

}  // namespace
