// SPDX-License-Identifier: MIT
#include "netpbm.h"

#include <cstdio>

namespace {

bool writeNetpbm(const std::string& path, const char* magic, int channels, int width, int height,
                 const std::vector<unsigned char>& bottomUpRows) {
    const std::size_t rowBytes = static_cast<std::size_t>(channels) * width;
    if (bottomUpRows.size() != rowBytes * height) {
        std::fprintf(stderr, "figures: %s: %zu bytes for a %dx%d image\n", path.c_str(),
                     bottomUpRows.size(), width, height);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fprintf(file, "%s\n%d %d\n255\n", magic, width, height) > 0;
    for (int row = height - 1; ok && row >= 0; --row) {
        ok = std::fwrite(bottomUpRows.data() + rowBytes * row, 1, rowBytes, file) == rowBytes;
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "figures: could not write %s\n", path.c_str());
    }
    return ok;
}

}  // namespace

bool writePgm(const std::string& path, int width, int height,
              const std::vector<unsigned char>& bottomUpRows) {
    return writeNetpbm(path, "P5", 1, width, height, bottomUpRows);
}

bool writePpm(const std::string& path, int width, int height,
              const std::vector<unsigned char>& bottomUpRows) {
    return writeNetpbm(path, "P6", 3, width, height, bottomUpRows);
}
