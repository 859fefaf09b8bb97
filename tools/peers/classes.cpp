// SPDX-License-Identifier: MIT
#include "classes.h"

#include <cctype>
#include <cstddef>
#include <fstream>
#include <iterator>

namespace {

// Compares two renderers' pictures by which colour channels of each pixel are lit, not by exact
// values. A picture comes in through readPpm from a file or through fromBottomUpRows from memory;
// both leave packed RGB with the top row first, so classAgreement can walk the two byte arrays in
// step. It indexes both by the first one's length, so the caller has to compare the sizes
// beforehand.
constexpr unsigned char LIT = 32;

// The next header number, skipping white space and '#' comments.
bool readHeaderNumber(std::istream& in, int& value) {
    for (;;) {
        // Peeking leaves the byte in the stream, so the digit that ends the loop is still there
        // for the extraction below.
        const int c = in.peek();
        if (c == '#') {
            std::string comment;
            std::getline(in, comment);
        } else if (c != EOF && std::isspace(c) != 0) {
            in.get();
        } else {
            break;
        }
    }
    return static_cast<bool>(in >> value);
}

}  // namespace

int colourClass(unsigned char r, unsigned char g, unsigned char b) {
    // For example (200, 31, 32) gives 1 | 0 | 4 = 5.
    return (r >= LIT ? 1 : 0) | (g >= LIT ? 2 : 0) | (b >= LIT ? 4 : 0);
}

bool readPpm(const std::string& path, Picture& picture, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    char magic[2] = {};
    in.read(magic, 2);
    int maxValue = 0;
    if (!in || magic[0] != 'P' || magic[1] != '6') {
        error = path + " is not a binary PPM (P6) file";
        return false;
    }
    // The reads run in the header's order and stop at the first failure. The limit of 100000 a
    // side keeps the byte count within 30,000,000,000.
    if (!readHeaderNumber(in, picture.width) || !readHeaderNumber(in, picture.height) ||
        !readHeaderNumber(in, maxValue) || picture.width <= 0 || picture.height <= 0 ||
        picture.width > 100000 || picture.height > 100000 || maxValue != 255) {
        error = path + " has a bad header (only 8-bit PPM is read)";
        return false;
    }
    // Exactly one white-space byte ends the header.
    in.get();
    const std::size_t size = 3 * static_cast<std::size_t>(picture.width) * picture.height;
    picture.rgb.resize(size);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(in.gcount()) != size) {
        error = path + " is shorter than its header says";
        return false;
    }
    return true;
}

Picture fromBottomUpRows(int width, int height, const unsigned char* rows) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    for (int y = height - 1; y >= 0; --y) {
        const unsigned char* row = rows + rowBytes * y;
        picture.rgb.insert(picture.rgb.end(), row, row + rowBytes);
    }
    return picture;
}

double classAgreement(const Picture& ours, const Picture& theirs) {
    const std::size_t pixels = ours.rgb.size() / 3;
    std::size_t same = 0;
    for (std::size_t i = 0; i < 3 * pixels; i += 3) {
        const int a = colourClass(ours.rgb[i], ours.rgb[i + 1], ours.rgb[i + 2]);
        const int b = colourClass(theirs.rgb[i], theirs.rgb[i + 1], theirs.rgb[i + 2]);
        same += a == b ? 1 : 0;
    }
    // A picture without pixels gives 0 instead of dividing zero by zero.
    return pixels == 0 ? 0.0 : 100.0 * static_cast<double>(same) / static_cast<double>(pixels);
}
