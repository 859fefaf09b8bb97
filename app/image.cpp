// SPDX-License-Identifier: MIT
#include "image.h"

#include "lane_pair.h"
#include "lanes.h"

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
    // The three channels at once, each as toByte makes it, with selects in
    // place of its branches: a picture's colours change from pixel to pixel,
    // and a branch guessed wrong costs more than the work. 256 times a value
    // of [0, 1] truncates to 0 to 256, and only 256 is more than 255.
    using Channels = LanePair<Lanes<2>>;
    const Channels channels(Lanes<2>(Lanes<2>::Values{colour.r, colour.g}),
                            Lanes<2>(Lanes<2>::Values{colour.b, 0.0}));
    Channels clamped = select(channels < 0.0, Channels(0.0), channels);
    clamped = select(clamped > 1.0, Channels(1.0), clamped);
    const Channels scaled = Channels(256.0) * clamped;
    using Truncated = int __attribute__((vector_size(8)));
    const Truncated low = __builtin_convertvector(scaled.low.values, Truncated);
    const Truncated high = __builtin_convertvector(scaled.high.values, Truncated);
    unsigned char* pixel = image.pixels + 3 * (y * image.width + x);
    pixel[0] = static_cast<unsigned char>(low[0] > 255 ? 255 : low[0]);
    pixel[1] = static_cast<unsigned char>(low[1] > 255 ? 255 : low[1]);
    pixel[2] = static_cast<unsigned char>(high[0] > 255 ? 255 : high[0]);
}
