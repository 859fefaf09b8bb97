// SPDX-License-Identifier: MIT
#include "render.h"

#include "chains.h"
#include "lanes.h"
#include "render_wide.h"
#include "scene.h"

int PixelRays::count() const { return WIDTH * HEIGHT; }

Vector PixelRays::direction(int pixel) const {
    return primaryDirection(pixel % WIDTH, pixel / WIDTH);
}

void PixelRays::store(int pixel, const Colour& colour) const {
    putPixel(pixel % WIDTH, pixel / WIDTH, colour, *image);
}

bool widerPathAvailable() { return wideLanesAvailable(); }

void renderImage(Image& image) { renderImage(image, RenderPath::WIDEST); }

void renderImage(Image& image, RenderPath path) {
    PixelRays rays{&image};
    if (path == RenderPath::WIDEST && wideLanesAvailable()) {
        traceChainsWide(eye, rays);
        return;
    }
    // Every pixel is the colour of trace(eye, direction, 1), traced two
    // chains at a time (chains.h).
    traceChains<Lanes<2>>(eye, rays);
}
