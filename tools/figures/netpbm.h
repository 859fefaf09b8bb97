// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Writes binary PGM (one byte a pixel) and PPM (three) files, the plain
// formats every image tool reads. The rows come bottom first, as in the
// image, and are written top first, as the formats want. Both return false,
// after a message on stderr, when the file cannot be written.
bool writePgm(const std::string& path, int width, int height,
              const std::vector<unsigned char>& bottomUpRows);
bool writePpm(const std::string& path, int width, int height,
              const std::vector<unsigned char>& bottomUpRows);
