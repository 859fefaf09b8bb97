// SPDX-License-Identifier: MIT
// Traces the fixed scene and makes the figures of docs/how-it-works.md that
// need no plotting, and the data the plotted ones are drawn from:
//
//   numbers.txt           the counts that the page's captions quote
//   first-hit.png         each pixel in the colour of the sphere it meets first
//   self-similarity.png   the picture with a square around its middle, beside
//                         that square enlarged
//   data/hits.pgm         mirror hits per pixel (0 to 50, one byte each)
//   data/chains.txt       how many pixels have each number of hits
//   data/limit.txt        the pixels whose chains reach the depth limit
//   data/scene.txt        the spheres, eye, light and view of the scene
//
// plot.py draws scene.png, hits.png and chains.png from data/.
//
//   kolvane_figure_data FOLDER           writes them into FOLDER
//   kolvane_figure_data --check FOLDER   compares FOLDER with what this build
//       makes: the text and map files byte for byte, the two PNGs above by
//       decoded pixels, size and mode, and the three plotted PNGs by their
//       size alone, since their pixels depend on matplotlib and its fonts;
//       any missing or other file fails it too.
//
// It fails when the maps disagree with the picture's known figures, so that
// the page never shows figures of some other picture.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "image.h"
#include "known_figures.h"
#include "maps.h"
#include "netpbm.h"
#include "raster.h"
#include "render.h"
#include "scene.h"
#include "tables.h"
#include "trace.h"

namespace {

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

// The enlarged square of the self-similarity figure: the middle of the
// picture, where the white sphere shows the other three around a smaller gap;
// counted from the picture's top-left corner.
constexpr int CROP_SIZE = 112;
constexpr int CROP_LEFT = 84;
constexpr int CROP_TOP = 92;
constexpr int CROP_SCALE = 5;
constexpr int MAP_SCALE = 2;
constexpr int GAP = 16;
constexpr std::array<unsigned char, 3> FRAME = {255, 255, 0};
constexpr std::array<unsigned char, 3> GAP_COLOUR = {255, 255, 255};

void paint(pictures::Raster& raster, int x, int y, const std::array<unsigned char, 3>& colour) {
    std::copy(colour.begin(), colour.end(),
              raster.bytes.begin() + static_cast<std::ptrdiff_t>(
                                         3 * (static_cast<std::size_t>(y) * raster.width + x)));
}

// Copies the source into the target with its top-left corner at (left, top).
void place(pictures::Raster& target, const pictures::Raster& source, int left, int top) {
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const std::size_t from = 3 * (static_cast<std::size_t>(y) * source.width + x);
            paint(target, left + x, top + y,
                  {source.bytes[from], source.bytes[from + 1], source.bytes[from + 2]});
        }
    }
}

// The whole picture, twice its size, with a one-pixel frame just outside the
// square; a white gap; the square, CROP_SCALE times its size.
pictures::Raster selfSimilarity(const std::vector<unsigned char>& rows) {
    pictures::Raster picture = pictures::fromBottomUpRows(WIDTH, HEIGHT, rows);
    const pictures::Raster square = pictures::enlarge(
        [&] {
            pictures::Raster part = pictures::blankRaster(CROP_SIZE, CROP_SIZE, 3);
            for (int y = 0; y < CROP_SIZE; ++y) {
                for (int x = 0; x < CROP_SIZE; ++x) {
                    const std::size_t from =
                        3 * (static_cast<std::size_t>(CROP_TOP + y) * WIDTH + CROP_LEFT + x);
                    paint(part, x, y,
                          {picture.bytes[from], picture.bytes[from + 1], picture.bytes[from + 2]});
                }
            }
            return part;
        }(),
        CROP_SCALE);
    for (int i = -1; i <= CROP_SIZE; ++i) {
        paint(picture, CROP_LEFT + i, CROP_TOP - 1, FRAME);
        paint(picture, CROP_LEFT + i, CROP_TOP + CROP_SIZE, FRAME);
        paint(picture, CROP_LEFT - 1, CROP_TOP + i, FRAME);
        paint(picture, CROP_LEFT + CROP_SIZE, CROP_TOP + i, FRAME);
    }
    const pictures::Raster whole = pictures::enlarge(picture, MAP_SCALE);
    pictures::Raster figure =
        pictures::blankRaster(whole.width + GAP + square.width, whole.height, 3);
    for (int y = 0; y < figure.height; ++y) {
        for (int x = whole.width; x < whole.width + GAP; ++x) {
            paint(figure, x, y, GAP_COLOUR);
        }
    }
    place(figure, whole, 0, 0);
    place(figure, square, whole.width + GAP, 0);
    return figure;
}

// One file of the figures' folder: its bytes, or the pixels of a PNG.
struct FigureFile {
    std::string name;
    std::string bytes;
    pictures::Raster picture;
    bool isPicture;
};

// The plotted PNGs and the size plot.py gives each; their pixels are
// matplotlib's.
struct PlottedFigure {
    const char* name;
    int width;
    int height;
};
constexpr PlottedFigure PLOTTED[] = {
    {"scene.png", 900, 480},
    {"hits.png", 690, 624},
    {"chains.png", 900, 420},
};

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int write(const std::filesystem::path& folder, const std::vector<FigureFile>& files) {
    for (const FigureFile& file : files) {
        const std::filesystem::path path = folder / file.name;
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        if (file.isPicture) {
            if (!pictures::writePng(path.string(), file.picture, error)) {
                std::fprintf(stderr, "figures: %s\n", error.c_str());
                return 1;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out << file.bytes;
        if (!out.flush()) {
            std::fprintf(stderr, "figures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int check(const std::filesystem::path& folder, const std::vector<FigureFile>& files) {
    int stale = 0;
    const auto report = [&](const std::string& name, const std::string& what) {
        std::fprintf(stderr, "figures: %s %s\n", (folder / name).c_str(), what.c_str());
        ++stale;
    };
    std::set<std::string> expected;
    for (const FigureFile& file : files) {
        expected.insert(file.name);
        const std::filesystem::path path = folder / file.name;
        if (!std::filesystem::is_regular_file(path)) {
            report(file.name, "is missing");
        } else if (file.isPicture) {
            pictures::Raster committed;
            std::string error;
            const std::string difference =
                pictures::readPng(path.string(), committed, error)
                    ? pictures::describeDifference(file.picture, committed)
                    : error;
            if (!difference.empty()) {
                report(file.name, "is not what the tracer makes now: " + difference);
            }
        } else if (readBytes(path) != file.bytes) {
            report(file.name, "differs from what the tracer makes now");
        }
    }
    for (const PlottedFigure& plotted : PLOTTED) {
        expected.insert(plotted.name);
        pictures::Raster committed;
        std::string error;
        if (!pictures::readPng((folder / plotted.name).string(), committed, error)) {
            report(plotted.name, "does not decode: " + error);
        } else if (committed.width != plotted.width || committed.height != plotted.height ||
                   committed.channels != 4) {
            report(plotted.name, "is " + std::to_string(committed.width) + "x" +
                                     std::to_string(committed.height) + " " +
                                     pictures::modeName(committed.channels) + ", not " +
                                     std::to_string(plotted.width) + "x" +
                                     std::to_string(plotted.height) + " RGBA");
        }
    }
    std::error_code listing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, listing)) {
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        if (entry.is_regular_file() && expected.count(name) == 0) {
            report(name, "is not made any more");
        }
    }
    if (listing) {
        report("", "cannot be listed: " + listing.message());
    }
    if (stale > 0) {
        std::fprintf(stderr,
                     "figures: make them again with 'bash tools/figures/make.sh', look at them "
                     "and commit docs/figures/\n");
        return 1;
    }
    std::printf("figures: the %zu files in %s are what the tracer makes now\n", expected.size(),
                folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool checking = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !checking) {
        std::fprintf(stderr, "usage: %s [--check] FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[argc - 1];

    const std::vector<unsigned char> picture = renderPicture();
    const std::vector<int> hits = hitCountMap();
    const std::vector<int> first = firstHitMap();
    checkPicture(picture);
    checkMaps(picture, hits, first);
    if (failures > 0) {
        std::fprintf(stderr, "figures: the maps do not match the known picture\n");
        return 1;
    }

    const std::vector<FigureFile> files = {
        {"numbers.txt", numbersTable(picture, hits, first), {}, false},
        {"first-hit.png",
         {},
         pictures::enlarge(pictures::fromBottomUpRows(WIDTH, HEIGHT, firstHitColours(first)),
                           MAP_SCALE),
         true},
        {"self-similarity.png", {}, selfSimilarity(picture), true},
        {"data/hits.pgm", pgmBytes(WIDTH, HEIGHT, hitBytes(hits)), {}, false},
        {"data/chains.txt", chainTable(hits), {}, false},
        {"data/limit.txt", limitTable(hits), {}, false},
        {"data/scene.txt", sceneTable(), {}, false},
    };
    return checking ? check(folder, files) : write(folder, files);
}
