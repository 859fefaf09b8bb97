// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "image.h"
#include "known_figures.h"
#include "render.h"
#include "scene_override.h"
#include "trace.h"

namespace {

using known::Rgb;

constexpr int PACKED_BYTES = 3 * WIDTH * HEIGHT;
constexpr int ALLOCATED_BYTES = (WIDTH + 1) * 3 * HEIGHT;

// The picture is rendered at most twice for the whole suite, into buffers
// filled with two different sentinels, so that any byte the render pass
// skipped shows up as a difference between them. Each render is made on
// first use: run one test at a time (as ctest does, and under an emulator a
// render takes seconds), most need only the first.
class GoldenRenderTest : public testing::Test {
protected:
    static const std::vector<unsigned char>& render(int pass) {
        if (renders[pass].empty()) {
            Image* image = allocateImage();
            std::fill(image->pixels, image->pixels + ALLOCATED_BYTES, SENTINELS[pass]);
            renderImage(*image);
            renders[pass].assign(image->pixels, image->pixels + ALLOCATED_BYTES);
            delete[] image->pixels;
            delete image;
        }
        return renders[pass];
    }

    static Rgb pixel(int x, int y) {
        const std::vector<unsigned char>& bytes = render(0);
        const int offset = 3 * (y * WIDTH + x);
        return {bytes[offset], bytes[offset + 1], bytes[offset + 2]};
    }

    static constexpr unsigned char SENTINELS[2] = {0x00, 0xFF};
    static std::vector<unsigned char> renders[2];
};

std::vector<unsigned char> GoldenRenderTest::renders[2];

TEST_F(GoldenRenderTest, EveryPixelIsWrittenAndTheSlackIsNot) {
    EXPECT_TRUE(std::equal(render(0).begin(), render(0).begin() + PACKED_BYTES, render(1).begin()));
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(std::all_of(render(pass).begin() + PACKED_BYTES, render(pass).end(),
                                [pass](unsigned char byte) { return byte == SENTINELS[pass]; }));
    }
}

// The figures of the picture this build rendered, with the operations and
// flags it compiled, against the known ones. The rays digest catches
// arithmetic that drifts (a contracted multiply-add, a reordered sum) even
// where the picture survives it.
TEST_F(GoldenRenderTest, DigestsOfThePictureAndItsRays) {
    const known::PictureFigures& known = known::knownFigures();
    const known::PictureFigures measured = known::measureFigures(render(0).data());
    EXPECT_EQ(measured.picture, known.picture);
    EXPECT_EQ(measured.rays, known.rays);
}

TEST_F(GoldenRenderTest, PixelCounts) {
    const known::PictureFigures& known = known::knownFigures();
    ASSERT_EQ(known.counts.size(), 3U);
    std::map<Rgb, int> counts;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            ++counts[pixel(x, y)];
        }
    }
    for (const known::ColourCount& count : known.counts) {
        EXPECT_EQ(counts[count.colour], count.count)
            << +count.colour[0] << "," << +count.colour[1] << "," << +count.colour[2];
    }
}

TEST_F(GoldenRenderTest, SamplePixels) {
    const known::PictureFigures& known = known::knownFigures();
    ASSERT_EQ(known.pixels.size(), 4U);
    for (const known::SamplePixel& sample : known.pixels) {
        EXPECT_EQ(pixel(sample.x, sample.y), sample.colour) << sample.x << "," << sample.y;
    }
}

// Row 0 is the bottom of the picture and x grows to the right: the blue
// sphere is seen straight below the centre, and the chains in the bottom
// corners mix blue with red on the right and with green on the left.
TEST_F(GoldenRenderTest, OrientationOfTheColourRegions) {
    const Rgb belowCentre = pixel(140, 40);
    EXPECT_EQ(belowCentre[0], 0);
    EXPECT_EQ(belowCentre[1], 0);
    EXPECT_GT(belowCentre[2], 0);
    const Rgb bottomRight = pixel(279, 0);
    EXPECT_GT(bottomRight[0], 0);
    EXPECT_EQ(bottomRight[1], 0);
    const Rgb bottomLeft = pixel(0, 0);
    EXPECT_EQ(bottomLeft[0], 0);
    EXPECT_GT(bottomLeft[1], 0);
}

// Every path of the render pass, the baseline that every processor runs, the
// four lanes of AVX2 and the eight of AVX-512 where this processor has them,
// and the program's own (the widest it has), gives every pixel the bytes of
// its own trace, with the fixed scene's black light and with a light that is
// not black.
struct PathCase {
    const char* name;
    RenderPath path;
    Colour light;
};

std::ostream& operator<<(std::ostream& out, const PathCase& pathCase) {
    return out << pathCase.name;
}

const PathCase PATH_CASES[] = {
    {"Baseline", RenderPath::BASELINE, Colour(0, 0, 0)},
    {"Avx2", RenderPath::AVX2, Colour(0, 0, 0)},
    {"Avx512", RenderPath::AVX512, Colour(0, 0, 0)},
    {"Widest", RenderPath::WIDEST, Colour(0, 0, 0)},
    {"BaselineLit", RenderPath::BASELINE, Colour(0.5, 0.25, 1)},
    {"Avx2Lit", RenderPath::AVX2, Colour(0.5, 0.25, 1)},
    {"Avx512Lit", RenderPath::AVX512, Colour(0.5, 0.25, 1)},
    {"WidestLit", RenderPath::WIDEST, Colour(0.5, 0.25, 1)},
};

class RenderPathTest : public SceneOverride, public testing::WithParamInterface<PathCase> {};

TEST_P(RenderPathTest, EveryPixelIsItsTrace) {
    const PathCase& pathCase = GetParam();
    if (!renderPathAvailable(pathCase.path)) {
        GTEST_SKIP() << "this build or processor has no such path";
    }
    lights[0] = Light(Vector(0.5, 1.5, 2), pathCase.light);
    Image* traced = allocateImage();
    Image* rendered = allocateImage();
    std::fill(rendered->pixels, rendered->pixels + ALLOCATED_BYTES, 0x5A);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            putPixel(x, y, trace(eye, primaryDirection(x, y), 1), *traced);
        }
    }
    renderImage(*rendered, pathCase.path);
    int different = 0;
    for (int i = 0; i < PACKED_BYTES; ++i) {
        different += traced->pixels[i] == rendered->pixels[i] ? 0 : 1;
    }
    EXPECT_EQ(different, 0) << "bytes that differ";
    delete[] traced->pixels;
    delete traced;
    delete[] rendered->pixels;
    delete rendered;
}

INSTANTIATE_TEST_SUITE_P(Paths, RenderPathTest, testing::ValuesIn(PATH_CASES),
                         [](const testing::TestParamInfo<PathCase>& info) {
                             return info.param.name;
                         });

}  // namespace
