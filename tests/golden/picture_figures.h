// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

namespace golden {

using Rgb = std::array<unsigned char, 3>;

struct ColourCount {
    Rgb colour;
    int count;
};

// Column x of row y; row 0 is the bottom row.
struct SamplePixel {
    int x;
    int y;
    Rgb colour;
};

// What a picture is known by: the digests of its bytes and of the primary
// rays that made it, the counts of its main colours and a few sample pixels.
struct PictureFigures {
    std::string picture;
    std::string rays;
    std::vector<ColourCount> counts;
    std::vector<SamplePixel> pixels;
};

// The figures of the one correct picture, read from the table that every
// check of the picture shares.
const PictureFigures& knownFigures();

// Parses the table's form: one figure a line, '#' starts a comment. Lines it
// cannot read are reported through `errors`, one a line.
PictureFigures parseFigures(const std::string& text, std::string& errors);

// The same figures for the packed rows of a WIDTH x HEIGHT picture, bottom
// row first: the colours counted and the pixels sampled are the known ones,
// and the rays digest is the one this build computes.
PictureFigures measureFigures(const unsigned char* packedRows);

// SHA-256 of every primary ray's direction and its distance to each sphere,
// with the operations this build compiled.
std::string raysDigest();

// The figures in the table's form, one a line, in the table's order.
std::string formatFigures(const PictureFigures& figures);

}  // namespace golden
