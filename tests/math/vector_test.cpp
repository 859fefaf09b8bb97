// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "components.h"
#include "scalar.h"
#include "vector.h"

namespace {

// Operands read back from volatile storage at run time. With constants the
// compiler would compute the results while compiling, where they are rounded
// the way the source says whatever the flags, and the test could not fail.
Vector atRunTime(double x, double y, double z) {
    volatile double stored[3] = {x, y, z};
    return Vector(stored[0], stored[1], stored[2]);
}

TEST(VectorTest, DefaultIsZero) { EXPECT_TRUE(componentsAre(Vector(), 0, 0, 0)); }

TEST(VectorTest, ArithmeticIsComponentwise) {
    const Vector a(1, 2, 3);
    const Vector b(4, -5, 0.5);
    EXPECT_TRUE(componentsAre(a + b, 5, -3, 3.5));
    EXPECT_TRUE(componentsAre(a - b, -3, 7, 2.5));
    EXPECT_TRUE(componentsAre(-a, -1, -2, -3));
    EXPECT_TRUE(componentsAre(2.0 * a, 2, 4, 6));
    EXPECT_TRUE(componentsAre(a / 4.0, 0.25, 0.5, 0.75));
    EXPECT_EQ(dot(a, b), 4 - 10 + 1.5);
    EXPECT_EQ(lengthSquared(a), 14);
    EXPECT_EQ(length(Vector(3, 4, 12)), 13);
    EXPECT_EQ(sqr(-3.0), 9);
}

// The camera frame is built from these two products; the first one's y
// component is -0.0, which must still compare equal to 0.
TEST(VectorTest, CrossProductsOfTheCameraFrame) {
    const Vector right = cross(Vector(0, 0, -1), Vector(0, 1, 0));
    EXPECT_TRUE(componentsAre(right, 1, 0, 0));
    EXPECT_TRUE(std::signbit(right.y));
    EXPECT_TRUE(componentsAre(cross(Vector(1, 0, 0), Vector(0, 0, -1)), 0, 1, 0));
}

TEST(VectorTest, NormalizeGivesUnitLength) {
    EXPECT_TRUE(componentsAre(normalize(Vector(0, 0, -0.5)), 0, 0, -1));
    const Vector n = normalize(Vector(-1, -1, -1));
    EXPECT_DOUBLE_EQ(length(n), 1.0);
    EXPECT_EQ(n.x, n.y);
    EXPECT_EQ(n.y, n.z);
}

// (1, 3, 7) has length sqrt(59). Dividing by it and multiplying by its
// rounded reciprocal agree on x but differ in the last bit of y and z.
TEST(VectorTest, NormalizeDividesByTheLength) {
    EXPECT_TRUE(componentsAre(normalize(atRunTime(1, 3, 7)), 0x1.0aa07bd7b7489p-3,
                              0x1.8ff0b9c392ecdp-2, 0x1.d298d8b980befp-1));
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
// keep (1 + e)^2 exact and leave e^2 = 2^-60 (or -2^-60) instead of 0; which
// of the two products a compiler fuses is its choice, so both orders are
// tried.
TEST(VectorTest, ProductsAreRoundedBeforeTheyAreSummed) {
    // Each call reads its own operands, so that the two calls share no
    // product: a product that is used twice is not fused.
    const double e = std::ldexp(1.0, -30);
    EXPECT_EQ(cross(atRunTime(0, 1 + e, 1 + 2 * e), atRunTime(0, 1, 1 + e)).x, 0.0);
    EXPECT_EQ(cross(atRunTime(0, 1, 1 + e), atRunTime(0, 1 + e, 1 + 2 * e)).x, 0.0);
}

}  // namespace
