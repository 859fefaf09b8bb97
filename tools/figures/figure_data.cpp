// SPDX-License-Identifier: MIT
// Traces the fixed scene and writes the data behind the figures of
// docs/how-it-works.md into one folder, for tools/figures/make.sh to turn
// into pictures and charts:
//
//   picture.ppm    the program's own picture, from its render pass
//   hits.pgm       mirror hits per pixel (0 to 50, one byte each)
//   first-hit.ppm  each pixel in the colour of the sphere it meets first
//   chains.txt     how many pixels have each number of hits
//   limit.txt      the pixels whose chains reach the depth limit
//   scene.txt      the spheres, eye, light and view of the scene
//   numbers.txt    the counts that the page's captions quote
//
//   figure_data OUTPUT_DIR
//
// It fails when the maps disagree with the picture's known colour counts, so
// that the page never shows figures of some other picture.

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "image.h"
#include "maps.h"
#include "netpbm.h"
#include "known_figures.h"
#include "render.h"
#include "scene.h"
#include "tables.h"
#include "trace.h"

namespace {

using Rgb = std::array<unsigned char, 3>;

constexpr std::size_t PIXELS = static_cast<std::size_t>(WIDTH) * HEIGHT;

int failures = 0;

void expectCount(const char* what, long actual, long expected) {
    if (actual != expected) {
        std::fprintf(stderr, "figures: %s: %ld, expected %ld\n", what, actual, expected);
        ++failures;
    }
}

std::vector<unsigned char> renderPicture() {
    Image* image = allocateImage();
    renderImage(*image);
    std::vector<unsigned char> rows(image->pixels, image->pixels + 3 * PIXELS);
    delete[] image->pixels;
    delete image;
    return rows;
}

// The picture must be the known one, by the table every check of it shares:
// the figures below are only worth showing for that picture.
void checkPicture(const std::vector<unsigned char>& rows) {
    const known::PictureFigures& known = known::knownFigures();
    const known::PictureFigures measured = known::measureFigures(rows.data());
    if (known::formatFigures(measured) != known::formatFigures(known)) {
        std::fprintf(stderr, "figures: the picture is not the known one:\n%s",
                     known::formatFigures(measured).c_str());
        ++failures;
    }
}

// A ray that meets no sphere is black and has no hits; one that meets any
// sphere gathers at least a quarter of a colour and has at least one.
void checkMaps(const std::vector<unsigned char>& picture, const std::vector<int>& hits,
               const std::vector<int>& first) {
    long misses = 0;
    long atLimit = 0;
    long disagreements = 0;
    long outOfRange = 0;
    for (std::size_t i = 0; i < PIXELS; ++i) {
        const bool black =
            picture[3 * i] == 0 && picture[3 * i + 1] == 0 && picture[3 * i + 2] == 0;
        const bool missed = first[i] < 0;
        misses += missed ? 1 : 0;
        atLimit += hits[i] == 50 ? 1 : 0;
        disagreements += (missed != (hits[i] == 0) || missed != black) ? 1 : 0;
        outOfRange +=
            (hits[i] < 0 || hits[i] > 50 || first[i] < -1 || first[i] >= NUM_SPHERES) ? 1 : 0;
    }
    expectCount("primary rays that miss every sphere", misses, 1317);
    expectCount("primary rays that reach the depth limit of 50 hits", atLimit, 36);
    expectCount("pixels where picture, hit count and first hit disagree on a miss", disagreements,
                0);
    expectCount("pixels with a hit count outside 0 to 50 or a first hit on no sphere of the scene",
                outOfRange, 0);
}

std::vector<unsigned char> hitBytes(const std::vector<int>& hits) {
    std::vector<unsigned char> bytes(PIXELS);
    for (std::size_t i = 0; i < PIXELS; ++i) {
        bytes[i] = static_cast<unsigned char>(hits[i]);
    }
    return bytes;
}

std::vector<unsigned char> firstHitColours(const std::vector<int>& first) {
    std::vector<unsigned char> rows(3 * PIXELS, 0);
    for (std::size_t i = 0; i < PIXELS; ++i) {
        if (first[i] >= 0) {
            const Colour& colour = spheres[first[i]].colour;
            rows[3 * i] = toByte(colour.r);
            rows[3 * i + 1] = toByte(colour.g);
            rows[3 * i + 2] = toByte(colour.b);
        }
    }
    return rows;
}

bool writeText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    const std::vector<unsigned char> picture = renderPicture();
    const std::vector<int> hits = hitCountMap();
    const std::vector<int> first = firstHitMap();
    checkPicture(picture);
    checkMaps(picture, hits, first);
    if (failures > 0) {
        std::fprintf(stderr, "figures: the maps do not match the known picture\n");
        return 1;
    }

    const bool written = writePpm(dir + "/picture.ppm", WIDTH, HEIGHT, picture) &&
                         writePgm(dir + "/hits.pgm", WIDTH, HEIGHT, hitBytes(hits)) &&
                         writePpm(dir + "/first-hit.ppm", WIDTH, HEIGHT, firstHitColours(first)) &&
                         writeText(dir + "/chains.txt", chainTable(hits)) &&
                         writeText(dir + "/limit.txt", limitTable(hits)) &&
                         writeText(dir + "/scene.txt", sceneTable()) &&
                         writeText(dir + "/numbers.txt", numbersTable(picture, hits, first));
    return written ? 0 : 1;
}
