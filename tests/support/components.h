// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>

#include "colour.h"
#include "vector.h"

// How closely the components must agree: as == does (so 0 equals -0), or
// within four units in the last place, as EXPECT_DOUBLE_EQ allows, for sums
// that go through std::pow, whose last bit the C library decides.
enum class Tolerance { EXACT, FOUR_ULPS };

struct Components {
    double first;
    double second;
    double third;
};

inline Components componentsOf(const Vector& v) { return {v.x, v.y, v.z}; }
inline Components componentsOf(const Colour& c) { return {c.r, c.g, c.b}; }

// Distance in representable doubles; both must be finite.
inline std::uint64_t ulpsBetween(double a, double b) {
    const auto ordered = [](double value) {
        std::int64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // Negative doubles count down from the sign bit; map them below zero
        // so that the integers are in the doubles' order.
        return bits < 0 ? INT64_MIN - bits : bits;
    };
    const std::int64_t x = ordered(a);
    const std::int64_t y = ordered(b);
    return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
                 : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

inline bool closeEnough(double actual, double expected, Tolerance tolerance) {
    return actual == expected ||
           (tolerance == Tolerance::FOUR_ULPS && ulpsBetween(actual, expected) <= 4);
}

// The one comparison of a Vector's or a Colour's three components, for
// EXPECT_TRUE, so that a failure names the test's own line and all three.
template <typename T>
testing::AssertionResult componentsAre(const T& value, double first, double second, double third,
                                       Tolerance tolerance = Tolerance::EXACT) {
    const Components actual = componentsOf(value);
    if (closeEnough(actual.first, first, tolerance) &&
        closeEnough(actual.second, second, tolerance) &&
        closeEnough(actual.third, third, tolerance)) {
        return testing::AssertionSuccess();
    }
    std::ostringstream message;
    message.precision(17);
    message << "(" << actual.first << ", " << actual.second << ", " << actual.third
            << "), expected (" << first << ", " << second << ", " << third << ")"
            << (tolerance == Tolerance::EXACT ? " exactly" : " within 4 ulps");
    return testing::AssertionFailure() << message.str();
}
