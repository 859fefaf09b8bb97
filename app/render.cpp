// SPDX-License-Identifier: MIT
#include "render.h"

#include "scene.h"
#include "trace.h"

void renderImage(Image& image) {
    // Bottom row first, each row left to right, the order the rows are stored.
    // A row's primary directions are all worked out before its first trace:
    // each takes a square root and three divisions, which the processor then
    // overlaps with one another instead of starting every chain of hits late.
    Vector directions[WIDTH];
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            directions[x] = primaryDirection(x, y);
        }
        for (int x = 0; x < WIDTH; ++x) {
            putPixel(x, y, trace(eye, directions[x], 1), image);
        }
    }
}
