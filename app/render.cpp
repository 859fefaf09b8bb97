// SPDX-License-Identifier: MIT
#include "render.h"

#include "scene.h"
#include "trace.h"

namespace {

// One row's primary directions. Kept with the other process-lifetime data
// rather than on the stack, where each call would first clear all 280 of
// them (a memset that every direction then overwrites).
Vector directions[WIDTH];

}  // namespace

void renderImage(Image& image) {
    // Bottom row first, each row left to right, the order the rows are stored.
    // A row's primary directions are all worked out before its first trace:
    // each takes a square root and three divisions, which the processor then
    // overlaps with one another instead of starting every chain of hits late.
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            directions[x] = primaryDirection(x, y);
        }
        for (int x = 0; x < WIDTH; ++x) {
            putPixel(x, y, trace(eye, directions[x], 1), image);
        }
    }
}
