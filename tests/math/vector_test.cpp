// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "scalar.h"
#include "vector.h"

namespace {

void expectVector(const Vector& actual, double x, double y, double z) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

TEST(VectorTest, DefaultIsZero) { expectVector(Vector(), 0, 0, 0); }

TEST(VectorTest, ArithmeticIsComponentwise) {
    const Vector a(1, 2, 3);
    const Vector b(4, -5, 0.5);
    expectVector(a + b, 5, -3, 3.5);
    expectVector(a - b, -3, 7, 2.5);
    expectVector(-a, -1, -2, -3);
    expectVector(2.0 * a, 2, 4, 6);
    expectVector(a / 4.0, 0.25, 0.5, 0.75);
    EXPECT_EQ(dot(a, b), 4 - 10 + 1.5);
    EXPECT_EQ(lengthSquared(a), 14);
    EXPECT_EQ(length(Vector(3, 4, 12)), 13);
    EXPECT_EQ(sqr(-3.0), 9);
}

// The camera frame is built from these two products; the first one's y
// component is -0.0, which must still compare equal to 0.
TEST(VectorTest, CrossProductsOfTheCameraFrame) {
    const Vector right = cross(Vector(0, 0, -1), Vector(0, 1, 0));
    expectVector(right, 1, 0, 0);
    EXPECT_TRUE(std::signbit(right.y));
    expectVector(cross(Vector(1, 0, 0), Vector(0, 0, -1)), 0, 1, 0);
}

TEST(VectorTest, NormalizeGivesUnitLength) {
    expectVector(normalize(Vector(0, 0, -0.5)), 0, 0, -1);
    const Vector n = normalize(Vector(-1, -1, -1));
    EXPECT_DOUBLE_EQ(length(n), 1.0);
    EXPECT_EQ(n.x, n.y);
    EXPECT_EQ(n.y, n.z);
}

// Division by k must not become multiplication by 1/k: 1/3 rounds, so
// 1 * (1/3) and 1 / 3 agree but 5 * (1/3) and 5 / 3 do not.
TEST(VectorTest, DivisionDividesEachComponent) {
    ASSERT_NE(5.0 * (1.0 / 3.0), 5.0 / 3.0);
    const Vector v = Vector(5, 7, 1) / 3.0;
    EXPECT_EQ(v.x, 5.0 / 3.0);
    EXPECT_EQ(v.y, 7.0 / 3.0);
    EXPECT_EQ(v.z, 1.0 / 3.0);
}

// With x + y summed first, 1 is lost against 1e16 and the total is 0; any
// other order gives 1.
TEST(VectorTest, DotSumsInFixedOrder) {
    EXPECT_EQ(dot(Vector(1, 1e16, -1e16), Vector(1, 1, 1)), 0.0);
}

// Each product is rounded before the subtraction. A fused multiply-add would
// keep (1 + e)^2 exact and leave e^2 = 2^-60 instead of 0.
TEST(VectorTest, ProductsAreRoundedBeforeTheyAreSummed) {
    const double e = std::ldexp(1.0, -30);
    const Vector a(0, 1 + e, 1 + 2 * e);
    const Vector b(0, 1, 1 + e);
    EXPECT_EQ(cross(a, b).x, 0.0);
}

}  // namespace
