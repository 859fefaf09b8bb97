// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "chains.h"
#include "lane_pair.h"
#include "lanes.h"
#include "render.h"
#include "scene.h"
#include "scene_override.h"
#include "terms_order.h"
#include "trace.h"

namespace {

// The primary rays of every tenth row, in render order, and the colours the
// lanes give them, with a count of how often each was stored.
struct RecordedRays {
    std::vector<Vector> directions;
    std::vector<Colour> colours;
    std::vector<int> stores;

    int count() const { return static_cast<int>(directions.size()); }
    template <typename Lane>
    VectorOf<Lane> directionsFrom(int first) const {
        VectorOf<Lane> lanes(Lane(0.0), Lane(0.0), Lane(1.0));
        for (int j = 0; j < LANES<Lane> && first + j < count(); ++j) {
            storeLane(lanes.x, j, directions[first + j].x);
            storeLane(lanes.y, j, directions[first + j].y);
            storeLane(lanes.z, j, directions[first + j].z);
        }
        return lanes;
    }
    void store(int ray, const Colour& colour) {
        colours[ray] = colour;
        ++stores[ray];
    }
};

RecordedRays everyTenthRow() {
    RecordedRays rays;
    for (int y = 0; y < 280; y += 10) {
        for (int x = 0; x < 280; ++x) {
            rays.directions.push_back(primaryDirection(x, y));
        }
    }
    rays.colours.assign(rays.directions.size(), Colour(-1.0));
    rays.stores.assign(rays.directions.size(), 0);
    return rays;
}

// Bit for bit, so that a zero of the other sign counts as a difference too.
bool sameBits(const Colour& a, const Colour& b) {
    const auto bits = [](double value) {
        std::uint64_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    return bits(a.r) == bits(b.r) && bits(a.g) == bits(b.g) && bits(a.b) == bits(b.b);
}

// The fixed scene, and variants that give the lanes every kind of term: a
// light that is not black (at the eye's side, so that some hits are lit,
// some face away and some are in another sphere's shadow), a light black in
// all but one channel, and a sphere that does not mirror, whose hits end
// their chains.
struct Variant {
    const char* name;
    Light light;
    int flatSphere;
};

std::ostream& operator<<(std::ostream& out, const Variant& variant) { return out << variant.name; }

const Variant VARIANTS[] = {
    {"FixedScene", Light(Vector(0, 0, 1), Colour(0, 0, 0)), -1},
    {"WhiteLight", Light(Vector(0.5, 1.5, 2), Colour(1, 1, 1)), -1},
    {"BlackButBlueLightAndAFlatGreen", Light(Vector(-2, -1, 3), Colour(0, 0, 0.3)), 1},
};

template <typename Lane, ChainSums SUMS = ChainSums::IN_LANES>
void expectLanesGiveTrace(const Variant& variant) {
    lights[0] = variant.light;
    if (variant.flatSphere >= 0) {
        spheres[variant.flatSphere].reflectivity = 0.0;
    }
    RecordedRays rays = everyTenthRow();
    traceChains<Lane, RecordedRays, SUMS>(eye, rays);
    int different = 0;
    int misstored = 0;
    for (int i = 0; i < rays.count(); ++i) {
        different += sameBits(rays.colours[i], trace(eye, rays.directions[i], 1)) ? 0 : 1;
        misstored += rays.stores[i] == 1 ? 0 : 1;
    }
    EXPECT_EQ(different, 0) << "rays whose colour differs from trace's";
    EXPECT_EQ(misstored, 0) << "rays not stored exactly once";
}

class ChainsTest : public SceneOverride, public testing::WithParamInterface<Variant> {};

TEST_P(ChainsTest, OneLaneGivesTraceBitForBit) { expectLanesGiveTrace<double>(GetParam()); }

TEST_P(ChainsTest, TwoLanesGiveTraceBitForBit) { expectLanesGiveTrace<Lanes<2>>(GetParam()); }

TEST_P(ChainsTest, FourLanesGiveTraceBitForBit) { expectLanesGiveTrace<Lanes<4>>(GetParam()); }

// Lane shapes of the render pass (in two groups each): pairs of two lanes
// (the baseline's), pairs of four (AVX2's), and four pairs of two.
TEST_P(ChainsTest, EightLanesInPairsGiveTraceBitForBit) {
    expectLanesGiveTrace<LanePair<LanePair<Lanes<2>>>>(GetParam());
}

TEST_P(ChainsTest, EightLanesInTwoFoursGiveTraceBitForBit) {
    expectLanesGiveTrace<LanePair<Lanes<4>>>(GetParam());
}

// The browser's chains are summed one at a time even where no light is lit.
TEST_P(ChainsTest, TwoLanesSummedOneAtATimeGiveTraceBitForBit) {
    expectLanesGiveTrace<Lanes<2>, ChainSums::ONE_AT_A_TIME>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Variants, ChainsTest, testing::ValuesIn(VARIANTS),
                         [](const testing::TestParamInfo<Variant>& info) {
                             return info.param.name;
                         });

// The chains' colours against sums worked out here, not against trace's:
// trace and the chains make a hit's colour with the same code, so that a
// fault there would reach both alike. Each ray is given to several lanes, and
// more times than there are lanes, so that lanes also take rays after
// others' chains end.
template <typename Lane>
class ChainsSumTest : public SceneOverride {
protected:
    static RecordedRays copiesOf(const Vector& direction) {
        RecordedRays rays;
        rays.directions.assign(2 * LANES<Lane> + 1, direction);
        rays.colours.assign(rays.directions.size(), Colour(-1.0));
        rays.stores.assign(rays.directions.size(), 0);
        return rays;
    }

    static std::vector<Colour> coloursOf(const Vector& origin, const Vector& direction) {
        RecordedRays rays = copiesOf(direction);
        traceChains<Lane>(origin, rays);
        return rays.colours;
    }
};

using LaneTypes = testing::Types<double, Lanes<2>, LanePair<Lanes<4>>>;

// Named by the number of lanes alone: CTest's names replace a number by the
// lane type's own (ChainsSumTest.<test><Lanes<2, void>>), and a name with
// letters would leave GoogleTest's whole listing line in them.
struct LaneTypeNames {
    template <typename Lane>
    // NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest calls
    static std::string GetName(int /*index*/) {
        return std::to_string(LANES<Lane>);
    }
};

TYPED_TEST_SUITE(ChainsSumTest, LaneTypes, LaneTypeNames);

TYPED_TEST(ChainsSumTest, TermsAreAddedAmbientMirrorDiffuseHighlight) {
    SceneOverride::clearSpheres();
    terms_order::placeSpheres();
    int telling = 0;
    for (const terms_order::Expected& expected : terms_order::expectedSums()) {
        lights[0] = Light(expected.light, Colour(1, 1, 1));
        for (const Colour& colour : this->coloursOf(terms_order::ABOVE, terms_order::DOWN)) {
            EXPECT_EQ(colour.r, expected.red) << "light at " << expected.light.x << ", "
                                              << expected.light.y << ", " << expected.light.z;
            EXPECT_EQ(colour.g, expected.green);
        }
        telling += expected.telling ? 1 : 0;
    }
    ASSERT_GE(telling, 1) << "no light position tells the orders of the sum apart";
}

// With every sphere coloured (1, 0, 0) the red channel counts a chain's hits
// exactly (0.25 each): the ray of pixel (1, 59), caught between the blue and
// the green sphere, is cut at the depth limit, and one that does not mirror
// ends its chain at its first hit.
TYPED_TEST(ChainsSumTest, ChainEndsAtTheDepthLimitOrASphereThatDoesNotMirror) {
    for (Sphere& sphere : spheres) {
        sphere.colour = Colour(1, 0, 0);
    }
    for (const Colour& colour : this->coloursOf(eye, primaryDirection(1, 59))) {
        EXPECT_EQ(colour.r, 50 * 0.25);
    }
    spheres[1].reflectivity = 0.0;
    spheres[2].reflectivity = 0.0;
    for (const Colour& colour : this->coloursOf(eye, primaryDirection(1, 59))) {
        EXPECT_EQ(colour.r, 0.25);
    }
    for (const Colour& colour : this->coloursOf(eye, Vector(0, 0, 1))) {
        EXPECT_EQ(colour.r, 0.0) << "a ray that hits nothing";
    }
}

// A black light's terms are skipped, any other light's added: the sign of a
// zero tells the two apart, since the sphere's ambient term (-0, -0, -0)
// stays negative only if nothing is added to it. Head-on under the light, the
// diffuse and mirror cosines are 1, so a blue light of 1 adds 1 + 0.6.
TYPED_TEST(ChainsSumTest, ABlackLightAddsNothing) {
    SceneOverride::clearSpheres();
    spheres[0] = Sphere(Vector(0, 0, 0), 1.0, Colour(-0.0, -0.0, -0.0), 0.1, 0.0, 10.0);
    const Vector above(0, 0, 5);
    const Vector down(0, 0, -1);
    lights[0] = Light(Vector(0, 0, 10), Colour(-0.0, 0, 0));
    for (const Colour& colour : this->coloursOf(above, down)) {
        EXPECT_TRUE(std::signbit(colour.r) && std::signbit(colour.g) && std::signbit(colour.b));
    }
    lights[0] = Light(Vector(0, 0, 10), Colour(0, 0, 1));
    for (const Colour& colour : this->coloursOf(above, down)) {
        EXPECT_FALSE(std::signbit(colour.r) || std::signbit(colour.g));
        EXPECT_EQ(colour.b, 1.6);
    }
}

// Fewer rays than lanes: the idle lanes store nothing.
TEST(ChainsFewRaysTest, EachRayStoredOnce) {
    RecordedRays rays;
    rays.directions = {primaryDirection(140, 140), primaryDirection(1, 59), forward};
    rays.colours.assign(3, Colour(-1.0));
    rays.stores.assign(3, 0);
    traceChains<Lanes<4>>(eye, rays);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rays.stores[i], 1) << i;
        EXPECT_TRUE(sameBits(rays.colours[i], trace(eye, rays.directions[i], 1))) << i;
    }
    RecordedRays none;
    traceChains<Lanes<2>>(eye, none);
}

}  // namespace
