// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The bytes of a binary PGM file (one byte a pixel), the plain format every
// image tool and NumPy read. The rows come bottom first, as in the image's
// maps, and are written top first, as the format wants.
std::string pgmBytes(int width, int height, const std::vector<unsigned char>& bottomUpRows);
