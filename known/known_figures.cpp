// SPDX-License-Identifier: MIT
#include "known_figures.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>

#include "image.h"
#include "intersect.h"
#include "render.h"
#include "scene.h"
#include "sha256.h"

namespace known {

namespace {

// Little-endian IEEE bits, so that every CPU feeds the digest the same bytes.
void appendDouble(std::vector<unsigned char>& bytes, double value) {
    // Shifting the integer puts the lowest byte first whatever the host's own byte order: 1.0,
    // whose bits are 0x3FF0000000000000, gives six zero bytes, then 0xF0, then 0x3F.
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
}

// Rows follow one another without padding, three bytes a pixel, so with rows of 280 pixels the
// sample at (1, 59) starts at byte 3 * (59 * 280 + 1) = 49563. The coordinates are not checked and
// must lie inside the picture.
Rgb pixelAt(const unsigned char* packedRows, int x, int y) {
    const int offset = 3 * (y * WIDTH + x);
    return {packedRows[offset], packedRows[offset + 1], packedRows[offset + 2]};
}

}  // namespace

const PictureFigures& knownFigures() {
    // Built on the first call and kept for the program's life, so callers may hold on to the
    // reference.
    static const PictureFigures KNOWN{PICTURE_SHA256,
                                      RAYS_SHA256,
                                      {std::begin(COLOUR_COUNTS), std::end(COLOUR_COUNTS)},
                                      {std::begin(SAMPLE_PIXELS), std::end(SAMPLE_PIXELS)}};
    return KNOWN;
}

std::string raysDigest() {
    std::vector<unsigned char> bytes;
    // Three direction components and one distance per sphere, eight bytes each. The cast comes
    // first so that the whole product is worked out in std::size_t.
    bytes.reserve(static_cast<std::size_t>(WIDTH) * HEIGHT * (3 + NUM_SPHERES) * 8);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // The primary rays exactly as the render pass builds them.
            const Vector direction = primaryDirection(x, y);
            appendDouble(bytes, direction.x);
            appendDouble(bytes, direction.y);
            appendDouble(bytes, direction.z);
            // The digest depends on this order too: rows from the bottom, pixels from the left,
            // direction, then the spheres as the scene lists them. Reordering the spheres changes
            // it even if no number does.
            for (const Sphere& sphere : spheres) {
                appendDouble(bytes, intersect(sphere, eye, direction));
            }
        }
    }
    return sha256Hex(bytes.data(), bytes.size());
}

PictureFigures measureFigures(const unsigned char* packedRows) {
    PictureFigures figures;
    figures.picture = sha256Hex(packedRows, 3 * static_cast<std::size_t>(WIDTH) * HEIGHT);
    figures.rays = raysDigest();
    // Taken in the known order, so that entry i here answers entry i there. Pixels of any other
    // colour are left out, so the counts need not add up to the picture's size.
    for (const ColourCount& known : knownFigures().counts) {
        ColourCount count{known.colour, 0};
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                count.count += pixelAt(packedRows, x, y) == known.colour ? 1 : 0;
            }
        }
        figures.counts.push_back(count);
    }
    for (const SamplePixel& known : knownFigures().pixels) {
        figures.pixels.push_back({known.x, known.y, pixelAt(packedRows, known.x, known.y)});
    }
    return figures;
}

std::string formatFigures(const PictureFigures& figures) {
    std::ostringstream out;
    const auto rgb = [](const Rgb& colour) {
        // std::to_string takes each byte as a number; streamed directly, an unsigned char would
        // come out as a character.
        return std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," +
               std::to_string(colour[2]);
    };
    out << "picture " << figures.picture << "\n";
    out << "rays " << figures.rays << "\n";
    for (const ColourCount& count : figures.counts) {
        out << "count " << rgb(count.colour) << " " << count.count << "\n";
    }
    for (const SamplePixel& pixel : figures.pixels) {
        out << "pixel " << pixel.x << "," << pixel.y << " " << rgb(pixel.colour) << "\n";
    }
    return out.str();
}

}  // namespace known
