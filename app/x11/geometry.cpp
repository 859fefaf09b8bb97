// SPDX-License-Identifier: MIT
#include "geometry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int SIZE_VALUES = WidthValue | HeightValue;
constexpr int POSITION_VALUES = XValue | YValue;

struct Parsed {
    int mask = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
};

Parsed parse(const std::string& value) {
    Parsed parsed;
    parsed.mask =
        XParseGeometry(value.c_str(), &parsed.x, &parsed.y, &parsed.width, &parsed.height);
    return parsed;
}

// The corner of the screen that the offsets are measured from, as ICCCM's
// window gravity.
int gravityOf(int mask) {
    const bool fromRight = (mask & XNegative) != 0;
    const bool fromBottom = (mask & YNegative) != 0;
    if (fromRight && fromBottom) {
        return SouthEastGravity;
    }
    if (fromRight) {
        return NorthEastGravity;
    }
    return fromBottom ? SouthWestGravity : 0;
}

// One offset as XParseGeometry reads it back: from the right or bottom edge
// it is written "-N" and parsed as -N, so that -0 stays apart from +0.
std::string offsetText(int offset, bool fromEnd) {
    return fromEnd ? "-" + std::to_string(-static_cast<long>(offset))
                   : "+" + std::to_string(offset);
}

}  // namespace

GeometryFix fixGeometry(const std::string& value, int width, int height) {
    const Parsed given = parse(value);
    // GLUT uses a position only when both offsets are given.
    if ((given.mask & POSITION_VALUES) != POSITION_VALUES) {
        return {};
    }
    GeometryFix fix;
    fix.gravity = gravityOf(given.mask);
    if (fix.gravity == 0) {
        return fix;
    }
    // The offsets stay as given; the size, given or not, becomes the
    // window's, the one it will have.
    const std::string offsets = offsetText(given.x, (given.mask & XNegative) != 0) +
                                offsetText(given.y, (given.mask & YNegative) != 0);
    const auto windowWidth = static_cast<unsigned int>(width);
    const auto windowHeight = static_cast<unsigned int>(height);
    const std::string candidate =
        std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + offsets;
    const Parsed mended = parse(candidate);
    if (mended.mask == (given.mask | SIZE_VALUES) && mended.x == given.x && mended.y == given.y &&
        mended.width == windowWidth && mended.height == windowHeight) {
        fix.value = candidate;
    }
    return fix;
}
