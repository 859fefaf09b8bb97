// SPDX-License-Identifier: MIT
#include "icon.h"

#include <algorithm>
#include <cstdint>

namespace pictures {

namespace {

constexpr int SAMPLES = 16;

// How much of each source pixel each of `to` new pixels covers along one
// axis, in units of 1/to of a source pixel: new pixel i spans
// [i * from, (i + 1) * from) and source pixel j spans [j * to, (j + 1) * to).
// Each new pixel's weights add up to `from`.
std::vector<std::vector<std::int64_t>> coverage(int from, int to) {
    std::vector<std::vector<std::int64_t>> weights(to, std::vector<std::int64_t>(from, 0));
    for (int i = 0; i < to; ++i) {
        const std::int64_t start = static_cast<std::int64_t>(i) * from;
        const std::int64_t end = start + from;
        for (int j = 0; j < from; ++j) {
            const std::int64_t overlap = std::min(end, static_cast<std::int64_t>(j + 1) * to) -
                                         std::max(start, static_cast<std::int64_t>(j) * to);
            weights[i][j] = std::max<std::int64_t>(overlap, 0);
        }
    }
    return weights;
}

}  // namespace

Raster crop(const Raster& source, int left, int top, int width, int height) {
    Raster result = blankRaster(width, height, source.channels);
    const auto rowBytes = static_cast<std::size_t>(width) * source.channels;
    for (int row = 0; row < height; ++row) {
        const auto from = (static_cast<std::size_t>(top + row) * source.width + left) *
                          static_cast<std::size_t>(source.channels);
        std::copy_n(source.bytes.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                    result.bytes.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
    }
    return result;
}

Raster areaAverage(const Raster& source, int width, int height) {
    const auto across = coverage(source.width, width);
    const auto down = coverage(source.height, height);
    const int channels = source.channels;
    // Across first, then down, keeping the exact sums in between: the same
    // result as weighting every source pixel by both at once.
    std::vector<std::int64_t> rows(static_cast<std::size_t>(source.height) * width * channels, 0);
    for (int j = 0; j < source.height; ++j) {
        for (int x = 0; x < width; ++x) {
            for (int i = 0; i < source.width; ++i) {
                if (across[x][i] == 0) {
                    continue;
                }
                for (int c = 0; c < channels; ++c) {
                    rows[(static_cast<std::size_t>(j) * width + x) * channels + c] +=
                        across[x][i] *
                        source
                            .bytes[(static_cast<std::size_t>(j) * source.width + i) * channels + c];
                }
            }
        }
    }
    const std::int64_t total = static_cast<std::int64_t>(source.width) * source.height;
    Raster result = blankRaster(width, height, channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                std::int64_t sum = 0;
                for (int j = 0; j < source.height; ++j) {
                    sum +=
                        down[y][j] * rows[(static_cast<std::size_t>(j) * width + x) * channels + c];
                }
                result.bytes[(static_cast<std::size_t>(y) * width + x) * channels + c] =
                    static_cast<unsigned char>((sum + total / 2) / total);
            }
        }
    }
    return result;
}

int cornerRadius(int size) { return (size * 3 + 8) / 16; }

std::vector<unsigned char> roundedSquareAlpha(int size, int radius) {
    // In units of 1/(2 * SAMPLES) of a pixel every sample point, the square's
    // edges and the corners' centres and radius are whole numbers.
    const std::int64_t unit = 2 * SAMPLES;
    const std::int64_t low = unit * radius;
    const std::int64_t high = unit * (size - radius);
    const std::int64_t reach = unit * radius;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                const std::int64_t py = unit * y + 2 * sy + 1;
                const std::int64_t dy = py - std::clamp(py, low, high);
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const std::int64_t px = unit * x + 2 * sx + 1;
                    const std::int64_t dx = px - std::clamp(px, low, high);
                    inside += dx * dx + dy * dy <= reach * reach ? 1 : 0;
                }
            }
            constexpr int ALL = SAMPLES * SAMPLES;
            alpha[static_cast<std::size_t>(y) * size + x] =
                static_cast<unsigned char>((inside * 255 + ALL / 2) / ALL);
        }
    }
    return alpha;
}

Raster makeIcon(const Raster& window, int size) {
    const Raster scaled = areaAverage(
        crop(window, ICON_CROP_LEFT, ICON_CROP_TOP, ICON_CROP_SIZE, ICON_CROP_SIZE), size, size);
    const std::vector<unsigned char> alpha = roundedSquareAlpha(size, cornerRadius(size));
    Raster icon = blankRaster(size, size, 4);
    // Where nothing shows, the colour is left black, as it is in any other
    // icon's transparent corners.
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        if (alpha[i] != 0) {
            std::copy_n(scaled.bytes.begin() + static_cast<std::ptrdiff_t>(3 * i), 3,
                        icon.bytes.begin() + static_cast<std::ptrdiff_t>(4 * i));
        }
        icon.bytes[4 * i + 3] = alpha[i];
    }
    return icon;
}

}  // namespace pictures
