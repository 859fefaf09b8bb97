// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "colour.h"
#include "components.h"

namespace {

TEST(ColourTest, Constructors) {
    EXPECT_TRUE(componentsAre(Colour(), 0, 0, 0));
    EXPECT_TRUE(componentsAre(Colour(0.0), 0, 0, 0));
    EXPECT_TRUE(componentsAre(Colour(1.0), 1, 1, 1));
    EXPECT_TRUE(componentsAre(Colour(0.25, 0.5, 2), 0.25, 0.5, 2));
}

TEST(ColourTest, ScalingByDoubleAndInteger) {
    EXPECT_TRUE(componentsAre(0.25 * Colour(1, 0, 4), 0.25, 0, 1));
    EXPECT_TRUE(componentsAre(0 * Colour(1, 1, 1), 0, 0, 0));
    EXPECT_TRUE(componentsAre(3 * Colour(1, 0.5, 0), 3, 1.5, 0));
}

TEST(ColourTest, AddInPlaceIsUnclampedAndReturnsItsTarget) {
    Colour c(0.75, 0, 1);
    Colour& result = (c += Colour(0.5, 0.25, 0)) += Colour(0, 0.25, 1);
    EXPECT_EQ(&result, &c);
    EXPECT_TRUE(componentsAre(c, 1.25, 0.5, 2));
}

// A light is skipped only when exactly black, so a single channel that is not
// zero, however small, keeps it.
TEST(ColourTest, BlackOnlyWhenAllThreeAreZero) {
    EXPECT_TRUE(isBlack(Colour()));
    EXPECT_TRUE(isBlack(Colour(-0.0, 0, -0.0)));
    EXPECT_FALSE(isBlack(Colour(5e-324, 0, 0)));
    EXPECT_FALSE(isBlack(Colour(0, -5e-324, 0)));
    EXPECT_FALSE(isBlack(Colour(0, 0, 1)));
}

}  // namespace
