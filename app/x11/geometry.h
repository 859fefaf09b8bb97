// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// freeglut 3.4 places a window from -geometry with a negative offset by the
// size written there: with none (-0-0, -10+20, ...) by the uninitialised size
// it parsed, far off the screen, and with one (1x1-0-0, 900x900-0-0) by that
// size, although the program then makes the window 280 x 280, so it lands
// off the edge it was put against. X11 measures negative offsets from the
// screen's right and bottom edges to the window's. The cure is to give
// freeglut the size the window will have, which is what it computes with
// when a size is given. A geometry without a negative offset is left alone:
// freeglut places it by its offsets alone.
struct GeometryFix {
    // The value to hand GLUT instead, or empty to keep the given one.
    std::string value;
    // The win_gravity that tells a window manager which corner of the frame
    // the offsets place, or 0 when there are no negative offsets.
    int gravity = 0;
};

// The fix for the value of one -geometry option, for a window of
// width x height pixels.
GeometryFix fixGeometry(const std::string& value, int width, int height);
