// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "one_lane.h"

constexpr int WIDTH = 280;
constexpr int HEIGHT = 280;

// 8-bit RGB pixels, rows packed bottom row first, which is the order
// glDrawPixels reads them in. A row of 3 * 280 = 840 bytes is a multiple of
// 4, so OpenGL's default unpack alignment needs no change.
struct Image {
    int width;
    int height;
    unsigned char* pixels;
};

// Allocates a WIDTH x HEIGHT image whose bytes are left uninitialised; it is
// meant to live as long as the process.
Image* allocateImage();

// Maps [0, 1] onto a byte by scaling with 256 and saturating, so that every
// byte value covers an interval of the same width 1/256 and all of
// [255/256, 1] gives 255. Values outside [0, 1] are clamped first.
unsigned char toByte(double v);

// toByte's byte for each lane of a lane type (lanes.h), still as a double
// (a whole number from 0 to 255, which converts to the byte exactly): the
// same steps, with selects in place of its branches.
template <typename Real>
inline Real byteValues(const Real& v) {
    const Real clamped = select(v < 0.0, Real(0.0), v);
    const Real unit = select(clamped > 1.0, Real(1.0), clamped);
    const Real scaled = Real(256.0) * unit;
    return select(scaled > 255.0, Real(255.0), scaled);
}

// Stores the colour's bytes at column x of row y (row 0 is the bottom row);
// positions outside the image are ignored.
void putPixel(int x, int y, const Colour& colour, Image& image);
