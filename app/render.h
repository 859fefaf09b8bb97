// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"
#include "scene.h"
#include "vector.h"

// Direction of the primary ray of pixel (x, y). Pixels are sampled at their
// lower-left corners, not their centres: the first row and column look along
// v = -1 and u = -1, and pixel (140, 140) looks exactly along forward.
inline Vector primaryDirection(int x, int y) {
    const double u = (2.0 * x) / WIDTH - 1.0;
    const double v = (2.0 * y) / HEIGHT - 1.0;
    return normalize((forward + u * right) + v * up);
}

// Traces one primary ray per pixel from the eye and stores its colour.
void renderImage(Image& image);
