// SPDX-License-Identifier: MIT
#include "render.h"

#include "scene.h"
#include "trace.h"

void renderImage(Image& image) {
    // Bottom row first, each row left to right, the order the rows are stored.
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Colour colour = trace(eye, primaryDirection(x, y), 1);
            putPixel(x, y, colour, image);
        }
    }
}
