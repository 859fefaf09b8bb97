// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace known {

// Lower-case hexadecimal SHA-256 of the bytes. Written out here rather than
// taken from a library so that every build, cross builds and Windows ones
// included, digests its picture with nothing but the C++ standard library.
std::string sha256Hex(const unsigned char* data, std::size_t size);

}  // namespace known
