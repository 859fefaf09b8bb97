// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "icon.h"
#include "raster.h"

namespace {

using pictures::Raster;

// A one-row RGB raster whose pixels are grey with these values.
Raster greyRow(const std::vector<int>& values) {
    Raster raster = pictures::blankRaster(static_cast<int>(values.size()), 1, 3);
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            raster.bytes[3 * i + c] = static_cast<unsigned char>(values[i]);
        }
    }
    return raster;
}

// Takes the first byte of each three, so it suits only RGB rasters whose channels are equal; a
// difference in green or blue alone would go unseen.
std::vector<int> greys(const Raster& raster) {
    std::vector<int> values;
    for (std::size_t i = 0; i < raster.bytes.size(); i += 3) {
        values.push_back(raster.bytes[i]);
    }
    return values;
}

// One row of greys and what it becomes at the new width. The height stays 1, so only the weights
// across are put to the test.
struct AverageCase {
    const char* name;
    std::vector<int> source;
    int width;
    std::vector<int> expected;
};

// Worked out by hand from the share of each source pixel a new one covers.
const AverageCase AVERAGE_CASES[] = {
    {"halves", {0, 100, 200, 255}, 2, {50, 228}},
    {"three to two: weights 2:1 and 1:2", {0, 90, 255}, 2, {30, 200}},
    {"a half rounds up", {0, 1}, 1, {1}},
    {"just under a half rounds down", {0, 0, 1}, 1, {0}},
    {"two to three: the middle one is half of each", {0, 100}, 3, {0, 50, 100}},
    {"same size", {7, 8, 9}, 3, {7, 8, 9}},
};

// Three to two, for example: the new pixels weigh {0, 90, 255} by 2, 1, 0 and 0, 1, 2, which gives
// sums of 90 and 600. Half the total weight of 3, cut to 1, is added before dividing: 91 / 3 = 30
// and 601 / 3 = 200.
TEST(AreaAverageTest, WeightsEachSourcePixelByTheShareItCovers) {
    for (const AverageCase& average : AVERAGE_CASES) {
        const Raster result = pictures::areaAverage(greyRow(average.source), average.width, 1);
        EXPECT_EQ(greys(result), average.expected) << average.name;
    }
}

// Each channel is averaged by itself, alpha included, and colours are not weighted by alpha. The
// first channel gives (0 + 40 + 80 + 120) / 4 = 60, and alpha gives 510 / 4 = 127.5, which rounds
// up to 128.
TEST(AreaAverageTest, AveragesDownAsWellAsAcross) {
    Raster square = pictures::blankRaster(2, 2, 4);
    const unsigned char bytes[] = {0,  10, 20,  255, 40,  50,  60,  255,
                                   80, 90, 100, 0,   120, 130, 140, 0};
    square.bytes.assign(std::begin(bytes), std::end(bytes));
    const Raster one = pictures::areaAverage(square, 1, 1);
    EXPECT_EQ(one.channels, 4);
    EXPECT_EQ(one.bytes, (std::vector<unsigned char>{60, 70, 80, 128}));
}

// A new pixel's weights add up to the source's whole pixel count, so an even colour must come back
// exactly. Sizes such as 22 and 64 do not divide 240 and so split source pixels, and 256 enlarges.
TEST(AreaAverageTest, AnEvenColourStaysEvenAtEveryIconSize) {
    Raster even = pictures::blankRaster(240, 240, 3);
    std::fill(even.bytes.begin(), even.bytes.end(), 77);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const Raster scaled = pictures::areaAverage(even, size, size);
        // Checked first because all_of is true for an empty range.
        ASSERT_EQ(scaled.bytes.size(), static_cast<std::size_t>(3 * size * size));
        EXPECT_TRUE(std::all_of(scaled.bytes.begin(), scaled.bytes.end(), [](unsigned char byte) {
            return byte == 77;
        })) << size;
    }
}

// The radius is (3 * size + 8) / 16 in whole numbers: 22 gives 74 / 16 = 4, and 24 gives 80 / 16 =
// 5.
TEST(RoundedSquareTest, CornerRadiusIsThreeSixteenthsRounded) {
    EXPECT_EQ(pictures::cornerRadius(16), 3);
    EXPECT_EQ(pictures::cornerRadius(22), 4);
    EXPECT_EQ(pictures::cornerRadius(24), 5);  // 4.5 rounds up
    EXPECT_EQ(pictures::cornerRadius(256), 48);
}

TEST(RoundedSquareTest, CornersAreTransparentAndTheRestOpaque) {
    // Radius 12 about (12, 12): pixel (0, 0) lies wholly outside (its nearest
    // point is 15.6 away), pixel (4, 4) wholly inside (its farthest 11.3),
    // and pixel (3, 3) straddles the edge.
    const int size = 64;
    const std::vector<unsigned char> alpha = pictures::roundedSquareAlpha(size, 12);
    // The unary plus turns the byte into an int, so a failure prints a number and not a character.
    const auto at = [&](int x, int y) { return +alpha[static_cast<std::size_t>(y) * size + x]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(4, 4), 255);
    EXPECT_GT(at(3, 3), 0);
    EXPECT_LT(at(3, 3), 255);
    // Away from the corners the distance is measured straight to the edge, so even a pixel on the
    // border has its samples within the radius and is fully opaque.
    EXPECT_EQ(at(32, 0), 255);
    EXPECT_EQ(at(0, 32), 255);
    EXPECT_EQ(at(32, 32), 255);
    // Every corner alike: mirrored across both middles and the diagonal.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            ASSERT_EQ(at(x, y), at(size - 1 - x, y)) << x << "," << y;
            ASSERT_EQ(at(x, y), at(x, size - 1 - y)) << x << "," << y;
            ASSERT_EQ(at(x, y), at(y, x)) << x << "," << y;
        }
    }
}

TEST(RoundedSquareTest, CoversTheShapesArea) {
    // A square with rounded corners covers size^2 - (4 - pi) r^2.
    for (const auto& [size, radius] : {std::pair{16, 3}, {22, 4}, {256, 48}}) {
        const std::vector<unsigned char> alpha = pictures::roundedSquareAlpha(size, radius);
        double covered = 0;
        for (unsigned char value : alpha) {
            covered += value / 255.0;
        }
        // acos(-1) is pi. For size 16 and radius 3 the area is 256 - 0.858 * 9, about 248.3
        // pixels.
        const double area = size * size - (4 - std::acos(-1.0)) * radius * radius;
        EXPECT_NEAR(covered, area, 0.5) << size;
    }
    // With radius 0 each sample point is its own nearest point, at distance 0, which counts as
    // inside; the corners therefore stay opaque.
    const std::vector<unsigned char> square = pictures::roundedSquareAlpha(5, 0);
    EXPECT_TRUE(std::all_of(square.begin(), square.end(),
                            [](unsigned char value) { return value == 255; }));
}

// A window whose crop is a gradient and whose border is pure red, which no
// icon may show.
Raster markedWindow() {
    Raster window = pictures::blankRaster(280, 280, 3);
    for (int y = 0; y < 280; ++y) {
        for (int x = 0; x < 280; ++x) {
            unsigned char* pixel = &window.bytes[3 * (static_cast<std::size_t>(y) * 280 + x)];
            // These bounds repeat ICON_CROP_LEFT, ICON_CROP_TOP and ICON_CROP_SIZE as 20 and 20 +
            // 240, so they have to change together with them.
            const bool inCrop = x >= 20 && x < 260 && y >= 20 && y < 260;
            pixel[0] = inCrop ? 0 : 255;
            // Green holds the column and blue the row, so a pixel's colour tells where in the
            // window it came from. Positions 256 to 259 wrap to 0 to 3 in a byte.
            pixel[1] = inCrop ? static_cast<unsigned char>(x) : 0;
            pixel[2] = inCrop ? static_cast<unsigned char>(y) : 0;
        }
    }
    return window;
}

TEST(MakeIconTest, ShowsTheCentralCropWithRoundedCorners) {
    const Raster window = markedWindow();
    for (int size : {16, 22, 240, 256}) {
        const Raster icon = pictures::makeIcon(window, size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.channels, 4);
        const std::vector<unsigned char> alpha =
            pictures::roundedSquareAlpha(size, pictures::cornerRadius(size));
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            // Red is 0 throughout the crop, so even a slight share of the border in an average
            // could show up here.
            ASSERT_EQ(icon.bytes[4 * i], 0) << size << ": the border shows at pixel " << i;
            ASSERT_EQ(icon.bytes[4 * i + 3], alpha[i]) << size << " at pixel " << i;
            if (alpha[i] == 0) {
                ASSERT_EQ(icon.bytes[4 * i + 1] + icon.bytes[4 * i + 2], 0) << size << ": " << i;
            }
        }
    }
    // At the crop's own size nothing is resampled.
    const Raster same = pictures::makeIcon(window, 240);
    // Column 100 of row 5 in the icon is column 20 + 100 = 120 of row 20 + 5 = 25 in the window.
    // It lies between the rounded corners, whose radius is 45, so its colour is not blacked out.
    EXPECT_EQ(same.bytes[4 * (5 * 240 + 100) + 1], 120);
    EXPECT_EQ(same.bytes[4 * (5 * 240 + 100) + 2], 25);
}

TEST(RasterTest, BottomUpRowsComeTopFirstAndEnlargeRepeatsPixels) {
    // Two rows of two: the bottom row (first in the image) is 1, 2.
    const std::vector<unsigned char> rows = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    const Raster raster = pictures::fromBottomUpRows(2, 2, rows);
    EXPECT_EQ(greys(raster), (std::vector<int>{3, 4, 1, 2}));
    // A factor of 2 turns each pixel into a block of two by two, so each row also appears twice.
    const Raster large = pictures::enlarge(raster, 2);
    ASSERT_EQ(large.width, 4);
    ASSERT_EQ(large.height, 4);
    EXPECT_EQ(greys(large), (std::vector<int>{3, 3, 4, 4, 3, 3, 4, 4, 1, 1, 2, 2, 1, 1, 2, 2}));
}

TEST(RasterTest, DescribesTheFirstDifference) {
    const Raster expected = greyRow({1, 2, 3});
    EXPECT_EQ(pictures::describeDifference(expected, expected), "");
    EXPECT_EQ(pictures::describeDifference(expected, greyRow({1, 2})), "size 2x1 instead of 3x1");
    EXPECT_EQ(pictures::describeDifference(expected, pictures::blankRaster(3, 1, 4)),
              "mode RGBA instead of RGB");
    // The count is of pixels, not bytes: two grey pixels differ, though that makes six bytes.
    EXPECT_EQ(pictures::describeDifference(expected, greyRow({1, 9, 8})),
              "2 of 3 pixels differ, the first at column 1 of row 0 (from the top): 9,9,9 "
              "instead of 2,2,2");
}

std::string temporaryPath(const char* name) {
    // An empty TMPDIR is treated like an unset one; used as it is, it would put the files in the
    // root directory.
    const char* base = std::getenv("TMPDIR");
    return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kolvane-" +
           std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name;
}

std::string fileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The four-letter types of the file's chunks, in order.
std::vector<std::string> chunkTypes(const std::string& bytes) {
    std::vector<std::string> types;
    // The chunks start after PNG's 8-byte signature. The loop goes on only while a whole length
    // and type, 8 bytes, are left to read.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        // Without the cast, a byte above 127 could be negative where char is signed and spoil the
        // length put together below.
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
        const std::size_t length = (std::size_t{byte(0)} << 24) | (std::size_t{byte(1)} << 16) |
                                   (std::size_t{byte(2)} << 8) | byte(3);
        types.push_back(bytes.substr(at + 4, 4));
        // Besides its data a chunk has 4 bytes each of length, type and checksum. IHDR with its 13
        // data bytes starts at 8, so the next chunk is at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return types;
}

TEST(PngTest, WritesTheSameBytesEachTimeAndReadsThePixelsBack) {
    Raster icon = pictures::makeIcon(markedWindow(), 22);
    const std::string first = temporaryPath("first.png");
    const std::string second = temporaryPath("second.png");
    std::string error;
    ASSERT_TRUE(pictures::writePng(first, icon, error)) << error;
    ASSERT_TRUE(pictures::writePng(second, icon, error)) << error;
    Raster read;
    ASSERT_TRUE(pictures::readPng(first, read, error)) << error;
    EXPECT_EQ(pictures::describeDifference(icon, read), "");
    const std::string bytes = fileBytes(first);
    EXPECT_EQ(bytes, fileBytes(second));
    // Two files written moments apart could agree even with a time stamp inside, so the chunk
    // types are checked as well: a tIME chunk would make the bytes depend on when the file was
    // written.
    for (const std::string& type : chunkTypes(bytes)) {
        EXPECT_TRUE(type == "IHDR" || type == "sRGB" || type == "IDAT" || type == "IEND")
            << "chunk " << type;
    }
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST(PngTest, RefusesOtherModesAndMissingFiles) {
    const std::string path = temporaryPath("grey.png");
    png_image image;
    // libpng's simplified interface wants the structure zeroed and its version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GRAY;
    const unsigned char grey[] = {0, 255};
    // The call returns 0 on failure. The stride of 0 tells libpng that the rows are packed without
    // gaps.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, grey, 0, nullptr), 0);
    Raster read;
    std::string error;
    EXPECT_FALSE(pictures::readPng(path, read, error));
    EXPECT_NE(error.find("not an 8-bit RGB or RGBA PNG"), std::string::npos) << error;
    std::remove(path.c_str());
    // Cleared so that the message from the first refusal cannot satisfy the last check; the path
    // is the same, but its file is now gone.
    error.clear();
    EXPECT_FALSE(pictures::readPng(path, read, error));
    EXPECT_NE(error, "");
}

}  // namespace
