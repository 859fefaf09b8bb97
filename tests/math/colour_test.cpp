// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "colour.h"

namespace {

void expectColour(const Colour& actual, double r, double g, double b) {
    EXPECT_EQ(actual.r, r);
    EXPECT_EQ(actual.g, g);
    EXPECT_EQ(actual.b, b);
}

TEST(ColourTest, Constructors) {
    expectColour(Colour(), 0, 0, 0);
    expectColour(Colour(0.0), 0, 0, 0);
    expectColour(Colour(1.0), 1, 1, 1);
    expectColour(Colour(0.25, 0.5, 2), 0.25, 0.5, 2);
}

TEST(ColourTest, ScalingByDoubleAndInteger) {
    expectColour(0.25 * Colour(1, 0, 4), 0.25, 0, 1);
    expectColour(0 * Colour(1, 1, 1), 0, 0, 0);
    expectColour(3 * Colour(1, 0.5, 0), 3, 1.5, 0);
}

TEST(ColourTest, AddInPlaceIsUnclampedAndReturnsItsTarget) {
    Colour c(0.75, 0, 1);
    Colour& result = (c += Colour(0.5, 0.25, 0)) += Colour(0, 0.25, 1);
    EXPECT_EQ(&result, &c);
    expectColour(c, 1.25, 0.5, 2);
}

}  // namespace
