// SPDX-License-Identifier: MIT
#include "picture_figures.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "image.h"
#include "intersect.h"
#include "render.h"
#include "scene.h"
#include "sha256.h"

namespace golden {

namespace {

// Little-endian IEEE bits, so that every CPU feeds the digest the same bytes.
void appendDouble(std::vector<unsigned char>& bytes, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting takes the lowest byte first whatever the machine's own order: 1.0, bits
    // 0x3FF0000000000000, appends six zeros, then 0xF0 and 0x3F.
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
}

// Rows follow one another without padding. The position is not checked, so callers must keep x and
// y inside the picture.
Rgb pixelAt(const unsigned char* packedRows, int x, int y) {
    const int offset = 3 * (y * WIDTH + x);
    return {packedRows[offset], packedRows[offset + 1], packedRows[offset + 2]};
}

bool readRgb(const char* text, Rgb& colour) {
    int r = -1;
    int g = -1;
    int b = -1;
    char end = 0;
    // The final %c catches leftovers: "1,2,3" converts three items, "1,2,3x" four and "1,2" two,
    // so only the first passes.
    if (std::sscanf(text, "%d,%d,%d%c", &r, &g, &b, &end) != 3) {
        return false;
    }
    for (int value : {r, g, b}) {
        if (value < 0 || value > 255) {
            return false;
        }
    }
    colour = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
              static_cast<unsigned char>(b)};
    return true;
}

// Upper case is refused: digests are compared as text, and sha256Hex writes lower case.
bool isDigest(const std::string& word) {
    return word.size() == 64 && word.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Splits the line into a key and up to two words, and stores the figure only once all of it has
// been checked, so a refused line leaves figures as they were. A repeated digest replaces the
// earlier one; a repeated count or pixel adds another entry.
bool parseLine(const std::string& line, PictureFigures& figures) {
    std::istringstream in(line);
    std::string key;
    std::string first;
    std::string second;
    std::string extra;
    in >> key >> first >> second;
    if (in >> extra) {
        return false;
    }
    if (key == "picture" || key == "rays") {
        if (!second.empty() || !isDigest(first)) {
            return false;
        }
        (key == "picture" ? figures.picture : figures.rays) = first;
        return true;
    }
    if (key == "count") {
        ColourCount count{};
        char end = 0;
        // With second empty, sscanf returns EOF rather than 1, so a missing number is refused as
        // well.
        if (!readRgb(first.c_str(), count.colour) ||
            std::sscanf(second.c_str(), "%d%c", &count.count, &end) != 1) {
            return false;
        }
        figures.counts.push_back(count);
        return true;
    }
    if (key == "pixel") {
        SamplePixel pixel{};
        char end = 0;
        // The range check matters later: measureFigures indexes the picture with these positions
        // unchecked.
        if (std::sscanf(first.c_str(), "%d,%d%c", &pixel.x, &pixel.y, &end) != 2 || pixel.x < 0 ||
            pixel.x >= WIDTH || pixel.y < 0 || pixel.y >= HEIGHT ||
            !readRgb(second.c_str(), pixel.colour)) {
            return false;
        }
        figures.pixels.push_back(pixel);
        return true;
    }
    return false;
}

}  // namespace

// Reads on past a bad line and appends each one to errors, so a single run reports them all; the
// caller must check that errors is empty before relying on the result.
PictureFigures parseFigures(const std::string& text, std::string& errors) {
    PictureFigures figures;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        if (!parseLine(line, figures)) {
            errors += "line " + std::to_string(number) + ": " + line + "\n";
        }
    }
    return figures;
}

// Hashes seven doubles a pixel, the direction's three and then a distance for each of the four
// spheres, 0.0 for a miss. The order of pixels and spheres is part of the digest.
std::string raysDigest() {
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(WIDTH) * HEIGHT * (3 + NUM_SPHERES) * 8);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // The primary rays exactly as the render pass builds them.
            const Vector direction = primaryDirection(x, y);
            appendDouble(bytes, direction.x);
            appendDouble(bytes, direction.y);
            appendDouble(bytes, direction.z);
            for (const Sphere& sphere : spheres) {
                appendDouble(bytes, intersect(sphere, eye, direction));
            }
        }
    }
    return sha256Hex(bytes.data(), bytes.size());
}

// Counts and samples just the colours and positions that knownFigures lists, in its order, so the
// two results compare entry by entry. The rays digest is computed afresh and does not depend on
// packedRows.
PictureFigures measureFigures(const unsigned char* packedRows) {
    PictureFigures figures;
    figures.picture = sha256Hex(packedRows, 3 * static_cast<std::size_t>(WIDTH) * HEIGHT);
    figures.rays = raysDigest();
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

// Writes lines that parseLine accepts, given valid figures. The channels go through std::to_string
// because a stream would print an unsigned char as a character.
std::string formatFigures(const PictureFigures& figures) {
    std::ostringstream out;
    const auto rgb = [](const Rgb& colour) {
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

}  // namespace golden
