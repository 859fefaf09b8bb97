// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "raster.h"

namespace pictures {

// The icons show the central three-pointed star without the picture's outer
// ring, which at panel sizes only adds noise around it: this square of the
// window, counted from its top-left corner.
constexpr int ICON_CROP_LEFT = 20;
constexpr int ICON_CROP_TOP = 20;
constexpr int ICON_CROP_SIZE = 240;

// The rectangle of the raster; it must lie inside it.
Raster crop(const Raster& source, int left, int top, int width, int height);

// Resamples to width x height by area: each new pixel is the average of the
// part of the source it covers, each source pixel weighted by how much of it
// lies inside, rounded to the nearest byte. The sums are of integers, so the
// result is the same on every machine. An area average keeps the fractal's
// one-pixel white edges as grey instead of ringing around them as sharper
// filters do.
Raster areaAverage(const Raster& source, int width, int height);

// The radius of an icon's rounded corners, in pixels: 3/16 of its size.
int cornerRadius(int size);

// The alpha of each pixel of a size x size square with corners rounded to
// the radius: the share of 16 x 16 sample points of the pixel that lie inside
// the shape, scaled to 0-255. Rows top first.
std::vector<unsigned char> roundedSquareAlpha(int size, int radius);

// The menu icon of that size from a capture of the window (RGB): the crop,
// averaged down (or up) to the size, with rounded transparent corners (RGBA)
// that are black where wholly transparent.
Raster makeIcon(const Raster& window, int size);

}  // namespace pictures
