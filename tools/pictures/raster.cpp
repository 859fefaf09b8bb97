// SPDX-License-Identifier: MIT
#include "raster.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace pictures {

// Builds, scales and compares pixel buffers in memory, and moves them to and from PNG files
// through libpng's simplified API. Buffers made here start in blankRaster, so rows are packed
// without padding and pixel (x, y) begins at byte (y * width + x) * channels, which the copying,
// comparing and PNG code all count on. The PNG functions return false and fill error on failure.
Raster blankRaster(int width, int height, int channels) {
    // Casting width first makes the whole product std::size_t, so a large picture does not
    // overflow int.
    return {width, height, channels,
            std::vector<unsigned char>(static_cast<std::size_t>(width) * height * channels, 0)};
}

Raster fromBottomUpRows(int width, int height, const std::vector<unsigned char>& rows) {
    Raster raster = blankRaster(width, height, 3);
    const auto rowBytes = static_cast<std::size_t>(3) * width;
    for (int row = 0; row < height; ++row) {
        // With height 4, output row 0 is read from input row 3 and output row 3 from input row 0.
        // rows must hold at least 3 * width * height bytes.
        const auto from = rows.begin() + static_cast<std::ptrdiff_t>(rowBytes * (height - 1 - row));
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  raster.bytes.begin() + static_cast<std::ptrdiff_t>(rowBytes * row));
    }
    return raster;
}

Raster enlarge(const Raster& source, int factor) {
    Raster result = blankRaster(source.width * factor, source.height * factor, source.channels);
    const auto channels = static_cast<std::size_t>(source.channels);
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            // Integer division maps a block back to its source pixel: with an RGB source 5 wide
            // and factor 3, output (7, 4) reads column 2 of row 1, which is pixel 7, byte 21.
            const std::size_t from =
                (static_cast<std::size_t>(y / factor) * source.width + x / factor) * channels;
            std::copy_n(source.bytes.begin() + static_cast<std::ptrdiff_t>(from), channels,
                        result.bytes.begin() +
                            static_cast<std::ptrdiff_t>(
                                (static_cast<std::size_t>(y) * result.width + x) * channels));
        }
    }
    return result;
}

std::string modeName(int channels) {
    return channels == 3 ? "RGB" : channels == 4 ? "RGBA" : std::to_string(channels) + " channels";
}

std::string describeDifference(const Raster& expected, const Raster& actual) {
    std::ostringstream out;
    // Size and mode must match before the pixel loop, which indexes both buffers with expected's
    // dimensions.
    if (expected.width != actual.width || expected.height != actual.height) {
        out << "size " << actual.width << "x" << actual.height << " instead of " << expected.width
            << "x" << expected.height;
        return out.str();
    }
    if (expected.channels != actual.channels) {
        out << "mode " << modeName(actual.channels) << " instead of "
            << modeName(expected.channels);
        return out.str();
    }
    long differing = 0;
    std::size_t first = 0;
    const std::size_t pixels = static_cast<std::size_t>(expected.width) * expected.height;
    const auto channels = static_cast<std::size_t>(expected.channels);
    for (std::size_t i = 0; i < pixels; ++i) {
        // Whole pixels are compared, so one that differs in several channels counts once.
        if (std::memcmp(&expected.bytes[i * channels], &actual.bytes[i * channels], channels) !=
            0) {
            first = differing == 0 ? i : first;
            ++differing;
        }
    }
    if (differing == 0) {
        return "";
    }
    const auto values = [&](const Raster& raster) {
        std::string text;
        for (std::size_t c = 0; c < channels; ++c) {
            text += (c == 0 ? "" : ",") + std::to_string(raster.bytes[first * channels + c]);
        }
        return text;
    };
    // Column and row count from 0: at width 10, pixel 23 is column 3 of row 2.
    out << differing << " of " << pixels << " pixels differ, the first at column "
        << first % expected.width << " of row " << first / expected.width
        << " (from the top): " << values(actual) << " instead of " << values(expected);
    return out.str();
}

bool readPng(const std::string& path, Raster& raster, std::string& error) {
    png_image image;
    // libpng needs the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = path + ": " + image.message;
        return false;
    }
    if (image.format != PNG_FORMAT_RGB && image.format != PNG_FORMAT_RGBA) {
        error = path + ": not an 8-bit RGB or RGBA PNG (libpng format " +
                std::to_string(image.format) + ")";
        // The header read succeeded, so libpng holds read state that must be released when
        // decoding is skipped.
        png_image_free(&image);
        return false;
    }
    // The caller's raster is replaced before decoding, so its contents count only when true is
    // returned.
    raster = blankRaster(static_cast<int>(image.width), static_cast<int>(image.height),
                         image.format == PNG_FORMAT_RGBA ? 4 : 3);
    // Row stride 0 means tightly packed rows, as blankRaster lays them out.
    if (png_image_finish_read(&image, nullptr, raster.bytes.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Raster& raster, std::string& error) {
    // Past this check the format is either RGBA or RGB, so another channel count would make libpng
    // misread the buffer.
    if (raster.channels != 3 && raster.channels != 4) {
        error = path + ": cannot write " + modeName(raster.channels);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(raster.width);
    image.height = static_cast<png_uint_32>(raster.height);
    image.format = raster.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, raster.bytes.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace pictures
