// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace pictures {

// 8-bit pixels, top row first, 3 channels (RGB) or 4 (RGBA), as a PNG file
// holds them and as the screen shows them.
struct Raster {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<unsigned char> bytes;
};

Raster blankRaster(int width, int height, int channels);

// An image's packed RGB rows, bottom row first, as a raster.
Raster fromBottomUpRows(int width, int height, const std::vector<unsigned char>& rows);

// Every pixel repeated as a factor x factor block, nothing smoothed.
Raster enlarge(const Raster& source, int factor);

// "RGB" or "RGBA".
std::string modeName(int channels);

// Empty when the rasters have the same size, mode and pixels; otherwise the
// first of those that differs, and for pixels how many and the first one.
std::string describeDifference(const Raster& expected, const Raster& actual);

// Reads an 8-bit RGB or RGBA PNG. Any other kind (grey, palette, 16-bit) is
// an error: the committed pictures are written in one of these two modes, so
// a file in another one was not made by this project's tools.
bool readPng(const std::string& path, Raster& raster, std::string& error);

// Writes the raster with the same settings every time and no chunk that
// varies from run to run (no time, no text), so that unchanged pixels give an
// unchanged file on one machine.
bool writePng(const std::string& path, const Raster& raster, std::string& error);

}  // namespace pictures
