// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "image.h"
#include "lane_pair.h"
#include "lanes.h"
#include "render.h"

namespace {

// Checks how a colour's doubles become picture bytes and where those bytes land in the buffer. One
// table of values and expected bytes runs through three routes, toByte, putPixel and
// PixelRays::storeFrom, so that they cannot drift apart. A second fixture fills a fresh image with
// a sentinel byte, stores pixels and looks for the bytes that changed, which shows stray writes as
// well as wrong ones. Each test allocates its own images and frees them.
struct ByteCase {
    double value;
    unsigned char expected;
};

// Without this GoogleTest prints a case as its raw bytes, padding included,
// which reads uninitialised memory.
std::ostream& operator<<(std::ostream& out, const ByteCase& byteCase) {
    // The unary plus promotes the byte to int, so that 64 prints as a number and not as the
    // character '@'.
    return out << byteCase.value << " -> " << +byteCase.expected;
}

class ToByteTest : public testing::TestWithParam<ByteCase> {};

TEST_P(ToByteTest, ClampsThenScalesBy256AndSaturates) {
    EXPECT_EQ(toByte(GetParam().value), GetParam().expected) << GetParam().value;
}

// putPixel makes each channel's byte without toByte's branches: the same
// bytes, in every channel, whatever the others hold.
TEST_P(ToByteTest, PutPixelMakesTheSameByteInEachChannel) {
    Image* image = allocateImage();
    const double value = GetParam().value;
    const Colour colours[] = {Colour(value, 0.5, -1.0), Colour(2.0, value, 0.25),
                              Colour(0.0, 1.0, value)};
    // Entry number channel of colours holds the value in that same channel; the other two hold
    // numbers below, inside or above the range from 0 to 1.
    for (int channel = 0; channel < 3; ++channel) {
        putPixel(7, 3, colours[channel], *image);
        EXPECT_EQ(image->pixels[3 * (3 * WIDTH + 7) + channel], GetParam().expected)
            << value << " in channel " << channel;
    }
    delete[] image->pixels;
    delete image;
}

// The render pass makes the bytes of several pixels at once, one a lane
// (PixelRays::storeFrom): the same bytes in every lane and channel, pixels
// that run on into the next row where they should, and no byte of a lane past
// the count.
TEST_P(ToByteTest, PixelsFromLanesGetTheSameByteInEachLaneAndChannel) {
    using Lane = LanePair<Lanes<2>>;
    const double value = GetParam().value;
    for (int at = 0; at < LANES<Lane>; ++at) {
        Image* image = allocateImage();
        std::fill(image->pixels, image->pixels + (WIDTH + 1) * 3 * HEIGHT, 0xA5);
        PixelRays rays(*image);
        Lane channels[3] = {Lane(0.5), Lane(-1.0), Lane(2.0)};
        for (Lane& channel : channels) {
            storeLane(channel, at, value);
        }
        // Two pixels before the end of row 3: at a width of 280 this is pixel 1118, so the third
        // pixel stored, 1120, is the first of row 4.
        const int first = 4 * WIDTH - 2;
        // One short of the lanes, so that the last lane must leave its pixel's sentinel bytes
        // alone.
        const int count = LANES<Lane> - 1;
        rays.storeFrom<Lane>(first, count, channels[0], channels[1], channels[2]);
        const unsigned char others[3] = {128, 0, 255};
        for (int j = 0; j < LANES<Lane>; ++j) {
            for (int channel = 0; channel < 3; ++channel) {
                // No expected byte in the table or in others is 0xA5 (165), so a skipped write
                // can't pass for a right one.
                const unsigned char expected =
                    j >= count ? 0xA5 : (j == at ? GetParam().expected : others[channel]);
                EXPECT_EQ(image->pixels[3 * (first + j) + channel], expected)
                    << value << " in lane " << at << ", pixel " << j << ", channel " << channel;
            }
        }
        delete[] image->pixels;
        delete image;
    }
}

// The neighbours of 1/256, 255/256 and 1.0 pin the steps: scaling by 256 is exact, so the double
// just below 255/256 stays below 255 and gives 254.
INSTANTIATE_TEST_SUITE_P(Table, ToByteTest,
                         testing::Values(ByteCase{-0.5, 0}, ByteCase{0.0, 0}, ByteCase{0.25, 64},
                                         ByteCase{0.5, 128}, ByteCase{0.99, 253},
                                         ByteCase{0.995, 254}, ByteCase{254.0 / 256, 254},
                                         ByteCase{255.0 / 256, 255}, ByteCase{0.999, 255},
                                         ByteCase{1.0, 255}, ByteCase{1.25, 255},
                                         ByteCase{1e300, 255}, ByteCase{-0.0, 0},
                                         ByteCase{-1e300, 0}, ByteCase{1.0 / 256, 1},
                                         ByteCase{std::nextafter(1.0 / 256, 0.0), 0},
                                         ByteCase{std::nextafter(255.0 / 256, 0.0), 254},
                                         ByteCase{std::nextafter(1.0, 2.0), 255}),
                         [](const testing::TestParamInfo<ByteCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs them unique, so the index serves where a value such
                             // as -0.5 could not.
                             return "Case" + std::to_string(info.index);
                         });

class PutPixelTest : public testing::Test {
protected:
    static constexpr unsigned char SENTINEL = 0xA5;
    // The whole allocation, 281 * 3 * 280 = 236040 bytes: the 840 past the packed pixels are
    // watched too.
    static constexpr int BYTES = (WIDTH + 1) * 3 * HEIGHT;

    void SetUp() override {
        image = allocateImage();
        std::fill(image->pixels, image->pixels + BYTES, SENTINEL);
    }

    void TearDown() override {
        delete[] image->pixels;
        delete image;
    }

    // Offsets come out in ascending order, so a test can compare them with a plain list. A byte
    // written with the sentinel's own value would go unnoticed.
    std::vector<int> changedOffsets() const {
        std::vector<int> changed;
        for (int i = 0; i < BYTES; ++i) {
            if (image->pixels[i] != SENTINEL) {
                changed.push_back(i);
            }
        }
        return changed;
    }

    Image* image = nullptr;
    // Gives the bytes 64, 128 and 255: all different, so swapped channels show, and none equal to
    // SENTINEL.
    const Colour colour = Colour(0.25, 0.5, 1.0);
};

TEST_F(PutPixelTest, ImageHasTheWindowSize) {
    EXPECT_EQ(image->width, 280);
    EXPECT_EQ(image->height, 280);
}

TEST_F(PutPixelTest, OutsideTheImageChangesNothing) {
    // Some of these would land inside the buffer if only the offset were checked: (280, 0) is the
    // offset of (0, 1), and (0, 280) is the first slack byte.
    const int outside[][2] = {{280, 0},   {0, 280}, {-1, 0},    {0, -1},
                              {280, 279}, {-1, -1}, {100000, 5}};
    for (const auto& position : outside) {
        putPixel(position[0], position[1], colour, *image);
    }
    EXPECT_TRUE(changedOffsets().empty());
}

TEST_F(PutPixelTest, StoresRedGreenBlueAtRowMajorOffsetBottomRowFirst) {
    struct Case {
        int x;
        int y;
        int offset;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 3}, {0, 1, 840}, {279, 0, 837}, {279, 279, 235197}};
    for (const Case& c : cases) {
        // Filled again for each case, or the pixels of earlier cases would still count as changed.
        std::fill(image->pixels, image->pixels + BYTES, SENTINEL);
        putPixel(c.x, c.y, colour, *image);
        EXPECT_EQ(changedOffsets(), (std::vector<int>{c.offset, c.offset + 1, c.offset + 2}))
            << c.x << "," << c.y;
        EXPECT_EQ(image->pixels[c.offset], 64);
        EXPECT_EQ(image->pixels[c.offset + 1], 128);
        EXPECT_EQ(image->pixels[c.offset + 2], 255);
    }
}

}  // namespace
