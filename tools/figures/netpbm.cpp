// SPDX-License-Identifier: MIT
#include "netpbm.h"

// Appends the rows to a three-line text header from last to first: with width 3 and height 2,
// bytes 3 to 5 go out before bytes 0 to 2.
std::string pgmBytes(int width, int height, const std::vector<unsigned char>& bottomUpRows) {
    const auto rowBytes = static_cast<std::size_t>(width);
    std::string bytes = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int row = height - 1; row >= 0; --row) {
        const auto start = bottomUpRows.begin() + static_cast<std::ptrdiff_t>(rowBytes * row);
        bytes.append(start, start + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return bytes;
}
