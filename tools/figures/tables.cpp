// SPDX-License-Identifier: MIT
#include "tables.h"

#include <algorithm>
#include <cstdio>

#include "image.h"
#include "render.h"
#include "scene.h"
#include "trace.h"

namespace {

// Turns the hit-count and first-hit maps, the packed picture and the scene's globals into text,
// which the figure program writes out or compares byte for byte, so a change of wording, order or
// number format makes the stored tables stale. One index serves all the inputs: pixel y * WIDTH +
// x in a map starts at three times that index in the picture. The scene table reads the spheres
// when called, so it must not run while a map has them recoloured.
constexpr std::size_t PIXELS = static_cast<std::size_t>(WIDTH) * HEIGHT;

// Here i counts pixels, not bytes: pixel 2 is bytes 6 to 8.
bool isGrey(const std::vector<unsigned char>& picture, std::size_t i, unsigned char value) {
    return picture[3 * i] == value && picture[3 * i + 1] == value && picture[3 * i + 2] == value;
}

std::string numberLine(const std::string& what, long value) {
    return what + ": " + std::to_string(value) + "\n";
}

// Seventeen significant digits are enough to read back the same double. A number then takes at
// most 24 characters, so 128 bytes hold three of them and a short name.
std::string vectorLine(const char* name, const Vector& v) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %.17g %.17g %.17g\n", name, v.x, v.y, v.z);
    return line;
}

}  // namespace

std::string chainTable(const std::vector<int>& hits) {
    std::vector<long> pixels(MAX_DEPTH + 1, 0);
    for (const int count : hits) {
        // The count is the index, so each must lie in 0 to MAX_DEPTH; the extra element holds the
        // chains that reach the limit.
        ++pixels[count];
    }
    std::string text = "# hits pixels\n";
    for (int count = 0; count <= MAX_DEPTH; ++count) {
        text += std::to_string(count) + " " + std::to_string(pixels[count]) + "\n";
    }
    return text;
}

std::string limitTable(const std::vector<int>& hits) {
    std::string text = "# x y (row 0 at the bottom) of the chains that reach the depth limit\n";
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (hits[static_cast<std::size_t>(y) * WIDTH + x] == MAX_DEPTH) {
                text += std::to_string(x) + " " + std::to_string(y) + "\n";
            }
        }
    }
    return text;
}

std::string numbersTable(const std::vector<unsigned char>& picture, const std::vector<int>& hits,
                         const std::vector<int>& first) {
    long firstHits[NUM_SPHERES] = {};
    long greyAfterOne = 0;
    long greyAfterThree = 0;
    long white = 0;
    long misses = 0;
    long atLimit = 0;
    // Starts one above the largest valid count, so the first white pixel always lowers it; a
    // picture without white would print MAX_DEPTH + 1.
    int shortestWhite = MAX_DEPTH + 1;
    for (std::size_t i = 0; i < PIXELS; ++i) {
        if (first[i] >= 0) {
            ++firstHits[first[i]];
        }
        misses += first[i] < 0 ? 1 : 0;
        atLimit += hits[i] == MAX_DEPTH ? 1 : 0;
        if (isGrey(picture, i, 64)) {
            greyAfterOne += hits[i] == 1 ? 1 : 0;
            greyAfterThree += hits[i] == 3 ? 1 : 0;
        }
        if (isGrey(picture, i, 255)) {
            ++white;
            shortestWhite = std::min(shortestWhite, hits[i]);
        }
    }
    std::string text = numberLine("primary rays that miss every sphere", misses);
    // Matched by index with firstHits, so the order must follow the sphere table.
    const char* names[NUM_SPHERES] = {"red", "green", "blue", "white"};
    for (int i = 0; i < NUM_SPHERES; ++i) {
        text += numberLine(
            std::string("pixels whose primary ray meets the ") + names[i] + " sphere first",
            firstHits[i]);
    }
    text += numberLine("primary rays whose chains reach the depth limit", atLimit);
    text += numberLine("grey (64,64,64) pixels after 1 hit", greyAfterOne);
    text += numberLine("grey (64,64,64) pixels after 3 hits", greyAfterThree);
    text += numberLine("white (255,255,255) pixels", white);
    text += numberLine("fewest hits of a white (255,255,255) pixel", shortestWhite);
    return text;
}

std::string sceneTable() {
    std::string text = "# name x y z [radius r g b]\n";
    for (const Sphere& sphere : spheres) {
        char line[256];
        std::snprintf(line, sizeof line, "sphere %.17g %.17g %.17g %.17g %g %g %g\n",
                      sphere.centre.x, sphere.centre.y, sphere.centre.z, sphere.radius,
                      sphere.colour.r, sphere.colour.g, sphere.colour.b);
        text += line;
    }
    text += vectorLine("eye", eye);
    text += vectorLine("target", target);
    for (const Light& light : lights) {
        text += vectorLine("light", light.position);
    }
    // WIDTH and HEIGHT lie one past the last pixel. The corners go round the view's edge, so
    // neighbouring lines share a side.
    text += vectorLine("corner", primaryDirection(0, 0));
    text += vectorLine("corner", primaryDirection(WIDTH, 0));
    text += vectorLine("corner", primaryDirection(WIDTH, HEIGHT));
    text += vectorLine("corner", primaryDirection(0, HEIGHT));
    return text;
}
