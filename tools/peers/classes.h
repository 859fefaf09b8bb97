// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// A pixel's colour class: which of its channels are lit, one bit each (red 1,
// green 2, blue 4). Every sphere hit adds at least a quarter of a channel of
// its colour (64 of 256 in Kolvane's bytes), and renderers round a quarter
// to 63 or 64, so a channel counts as lit from 32 on. The class says which
// spheres a pixel's chain of mirror images met, whatever a renderer's
// rounding, gamma or clamping.
int colourClass(unsigned char r, unsigned char g, unsigned char b);

// An 8-bit RGB picture, rows top first as image files store them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Reads a binary PPM (P6, maxval 255, comments allowed). On failure returns
// false and says why in error.
bool readPpm(const std::string& path, Picture& picture, std::string& error);

// Kolvane's picture in the same form: its rows come bottom first.
Picture fromBottomUpRows(int width, int height, const unsigned char* rows);

// The share of pixels, in percent, whose colour class is the same in both
// pictures; they must be of one size.
double classAgreement(const Picture& ours, const Picture& theirs);
