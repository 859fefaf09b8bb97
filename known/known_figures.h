// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

namespace known {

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

// The one correct picture, by the figures every check of it compares with:
// the golden render test, the window test, the screenshot and figure checks,
// the digest tool and, through that tool, the exactness matrix.

// SHA-256 of the packed rows, bottom row first, 235,200 bytes.
constexpr const char* PICTURE_SHA256 =
    "2c2f17a76505baf4bf0deafc7a29642e653bedec1c2fd96f90a481bd0b3b0611";
// SHA-256 of every primary ray's direction and its distance to each sphere,
// as little-endian doubles: it catches arithmetic that drifts while the
// picture survives.
constexpr const char* RAYS_SHA256 =
    "02cc249086b960333ef9679f14cbad8839fa9119ca1dcf00ffdc1fada47c740d";
// How many pixels have each of the picture's main colours.
constexpr ColourCount COLOUR_COUNTS[] = {
    {{0, 0, 0}, 1317},
    {{64, 64, 64}, 10102},
    {{255, 255, 255}, 7878},
};
constexpr SamplePixel SAMPLE_PIXELS[] = {
    {140, 140, {64, 64, 64}},  // through the gap to white and straight back out
    {0, 0, {0, 128, 128}},     // blue, green, blue, green, then out
    {140, 279, {0, 0, 0}},     // top centre misses every sphere
    {1, 59, {0, 255, 255}},    // trapped between blue and green to the depth limit
};

// What a picture is known by: the digests of its bytes and of the primary
// rays that made it, the counts of its main colours and a few sample pixels.
struct PictureFigures {
    std::string picture;
    std::string rays;
    std::vector<ColourCount> counts;
    std::vector<SamplePixel> pixels;
};

// The constants above as one set of figures.
const PictureFigures& knownFigures();

// The same figures for the packed rows of a WIDTH x HEIGHT picture, bottom
// row first: the colours counted and the pixels sampled are the known ones,
// and the rays digest is the one this build computes.
PictureFigures measureFigures(const unsigned char* packedRows);

// SHA-256 of every primary ray's direction and its distance to each sphere,
// with the operations this build compiled.
std::string raysDigest();

// The figures as text, one a line, in this order:
//   picture <sha256>
//   rays <sha256>
//   count R,G,B N      (one line per main colour)
//   pixel X,Y R,G,B    (one line per sample pixel)
// The digest tool prints this form and the exactness matrix compares it.
std::string formatFigures(const PictureFigures& figures);

}  // namespace known
