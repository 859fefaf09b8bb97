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

}  // namespace

GeometryFix fixGeometry(const std::string& value, int width, int height) {
    const Parsed given = parse(value);
    // GLUT uses a position only when both offsets are given.
    if ((given.mask & POSITION_VALUES) != POSITION_VALUES) {
        return {};
    }
    GeometryFix fix;
    fix.gravity = gravityOf(given.mask);
    if (fix.gravity == 0 || (given.mask & SIZE_VALUES) == SIZE_VALUES) {
        return fix;
    }
    // The offsets stay exactly as written; only the missing size is added.
    const std::string offsets = value.substr(value.find_first_of("+-"));
    const unsigned int fullWidth =
        (given.mask & WidthValue) != 0 ? given.width : static_cast<unsigned int>(width);
    const unsigned int fullHeight =
        (given.mask & HeightValue) != 0 ? given.height : static_cast<unsigned int>(height);
    const std::string candidate =
        std::to_string(fullWidth) + "x" + std::to_string(fullHeight) + offsets;
    const Parsed mended = parse(candidate);
    if (mended.mask == (given.mask | SIZE_VALUES) && mended.x == given.x && mended.y == given.y &&
        mended.width == fullWidth && mended.height == fullHeight) {
        fix.value = candidate;
    }
    return fix;
}
