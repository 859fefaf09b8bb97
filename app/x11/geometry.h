// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// freeglut 3.4 places a window from -geometry with a negative offset and no
// size (-0-0, -10+20, ...) with the uninitialised size it parsed instead of
// the window's, far off the screen. X11 means the offsets to the right and
// bottom edges of the screen. The cure is to give freeglut the size the
// window will have, which is what it computes with when a size is given; a
// geometry that gives a size keeps it, so it is placed as before.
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
