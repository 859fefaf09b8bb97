// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

#include "vector.h"

namespace {

struct LengthCase {
    double x;
    double y;
    double z;
    double expected;  // the correctly rounded square root of x² + y² + z²
};

// Integer components, so that x² + y² + z² is exact. Their square roots lie
// close to halfway between two doubles: a square root that rounds first to
// a wider format and then to double, such as the x87 unit's at its 64-bit
// precision, lands one unit in the last place off for each of them.
const LengthCase LENGTH_CASES[] = {
    {2435187, 11931592, 9, 0x1.73a134959668dp+23},
    {12524381, 2973051, 58, 0x1.88d5c481a275dp+23},
    {13326865, 14251686, 45, 0x1.29ba8619fcd73p+24},
    {15150314, 16047561, 50, 0x1.50c0666dc6ca5p+24},
};

std::ostream& operator<<(std::ostream& out, const LengthCase& lengthCase) {
    return out << std::setprecision(17) << "(" << lengthCase.x << ", " << lengthCase.y << ", "
               << lengthCase.z << ")";
}

class LengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(LengthTest, IsTheCorrectlyRoundedSquareRoot) {
    // Read at run time: a constant argument would let the compiler work out
    // the square root itself, exactly, and hide the run-time one.
    volatile double x = GetParam().x;
    volatile double y = GetParam().y;
    volatile double z = GetParam().z;
    EXPECT_EQ(length(Vector(x, y, z)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(NearHalfway, LengthTest, testing::ValuesIn(LENGTH_CASES));

}  // namespace
