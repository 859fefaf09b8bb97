// SPDX-License-Identifier: MIT
// The counts the floors issue (floor_counts.h), against counts made apart
// from this code: by a tracer of the same scene written on its own, in
// Python, whose floats are IEEE doubles, with the same operations in the
// same order, which found the same chains. It found, over the 78,400
// primary rays: 453,520 hits; 531,884 steps (the hits, and the last step of
// the 78,364 chains that end in a miss: the other 36 end at the depth
// limit); and 981,659 intersections whose discriminant allows a hit.
#include <gtest/gtest.h>

#include "floor_counts.h"

namespace {

constexpr long long RAYS = 78400;
constexpr long long HITS = 453520;
constexpr long long STEPS = 531884;
constexpr long long ROOTS_ALLOWED = 981659;

// A primary ray's direction is normalised: one root and three divisions. So
// are each hit's normal and its mirror direction.
constexpr long long DIRECTION_ROOTS = 1;
constexpr long long DIRECTION_DIVISIONS = 3;

TEST(FloorCounts, OneRayAtATimeTakesTheRootsItsDiscriminantsAllowAndAHitsNormalAndMirror) {
    const OperationCounts counts = referenceCounts();
    EXPECT_EQ(counts.roots, RAYS * DIRECTION_ROOTS + ROOTS_ALLOWED + HITS * 2 * DIRECTION_ROOTS);
    EXPECT_EQ(counts.divisions, RAYS * DIRECTION_DIVISIONS + HITS * 2 * DIRECTION_DIVISIONS);
    EXPECT_EQ(counts.roots, 1967099);
    EXPECT_EQ(counts.divisions, 2956320);
}

// Every lane takes all four spheres' roots and a normal and a mirror
// direction at each step, the last one that misses too.
TEST(FloorCounts, EachLaneTakesEverySpheresRootAndANormalAndMirrorAtEveryStep) {
    const OperationCounts counts = lanesCounts();
    EXPECT_EQ(counts.roots, RAYS * DIRECTION_ROOTS + STEPS * (4 + 2 * DIRECTION_ROOTS));
    EXPECT_EQ(counts.divisions, RAYS * DIRECTION_DIVISIONS + STEPS * 2 * DIRECTION_DIVISIONS);
    EXPECT_EQ(counts.roots, 3269704);
    EXPECT_EQ(counts.divisions, 3426504);
}

}  // namespace
