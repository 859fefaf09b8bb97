// SPDX-License-Identifier: MIT
#include "image.h"

Image* allocateImage() {
    // One pixel of slack per row beyond what the packed rows use; it is never
    // written or read.
    return new Image{WIDTH, HEIGHT, new unsigned char[(WIDTH + 1) * 3 * HEIGHT]};
}

unsigned char toByte(double v) {
    if (v < 0) {
        v = 0;
    }
    if (v > 1.0) {
        v = 1.0;
    }
    if (256 * v > 255) {
        return 255;
    }
    return static_cast<unsigned char>(256 * v);
}

void putPixel(int x, int y, const Colour& colour, Image& image) {
    if (x < 0 || x >= image.width || y < 0 || y >= image.height) {
        return;
    }
    const int offset = 3 * (y * image.width + x);
    image.pixels[offset] = toByte(colour.r);
    image.pixels[offset + 1] = toByte(colour.g);
    image.pixels[offset + 2] = toByte(colour.b);
}
