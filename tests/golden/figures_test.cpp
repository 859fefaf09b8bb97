// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "picture_figures.h"
#include "sha256.h"

namespace {

struct DigestCase {
    std::string message;
    const char* expected;
};

// The lengths either side of the padding's block boundary: 55 bytes still
// leave room for the marker and the length in one final block, 56 do not.
const DigestCase DIGEST_CASES[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
};

TEST(Sha256Test, MatchesTheStandardDigests) {
    for (const DigestCase& digestCase : DIGEST_CASES) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(digestCase.message.data());
        EXPECT_EQ(golden::sha256Hex(bytes, digestCase.message.size()), digestCase.expected)
            << digestCase.message.size() << " bytes";
    }
}

const char* const PICTURE = "2c2f17a76505baf4bf0deafc7a29642e653bedec1c2fd96f90a481bd0b3b0611";
const char* const RAYS = "02cc249086b960333ef9679f14cbad8839fa9119ca1dcf00ffdc1fada47c740d";

// The table that every check reads must hold the whole picture's figures;
// half a table would make every comparison with it pass.
TEST(KnownFiguresTest, TableHoldsBothDigestsThreeCountsAndFourPixels) {
    const golden::PictureFigures& known = golden::knownFigures();
    EXPECT_EQ(known.picture, PICTURE);
    EXPECT_EQ(known.rays, RAYS);
    ASSERT_EQ(known.counts.size(), 3U);
    EXPECT_EQ(known.counts[1].colour, (golden::Rgb{64, 64, 64}));
    EXPECT_EQ(known.counts[1].count, 10102);
    ASSERT_EQ(known.pixels.size(), 4U);
    EXPECT_EQ(known.pixels[3].x, 1);
    EXPECT_EQ(known.pixels[3].y, 59);
    EXPECT_EQ(known.pixels[3].colour, (golden::Rgb{0, 255, 255}));
}

TEST(KnownFiguresTest, FormatReadsBackAsTheSameFigures) {
    const std::string text = golden::formatFigures(golden::knownFigures());
    std::string errors;
    const golden::PictureFigures parsed = golden::parseFigures(text, errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(golden::formatFigures(parsed), text);
    EXPECT_EQ(text.substr(0, text.find('\n')), std::string("picture ") + PICTURE);
}

TEST(KnownFiguresTest, CommentsAndBlankLinesAreSkippedAndBadLinesReported) {
    std::string errors;
    const golden::PictureFigures parsed = golden::parseFigures(
        "# a comment\n\n"
        "count 1,2,3 4  # trailing comment\n"
        "pixel 279,0 255,0,9\n"
        "count 1,2,256 4\n"
        "pixel 280,0 1,1,1\n"
        "rays 02cc\n"
        "colour 1,2,3\n"
        "count 1,2,3 4 5\n",
        errors);
    ASSERT_EQ(parsed.counts.size(), 1U);
    EXPECT_EQ(parsed.counts[0].colour, (golden::Rgb{1, 2, 3}));
    EXPECT_EQ(parsed.counts[0].count, 4);
    ASSERT_EQ(parsed.pixels.size(), 1U);
    EXPECT_EQ(parsed.pixels[0].x, 279);
    EXPECT_EQ(parsed.pixels[0].colour, (golden::Rgb{255, 0, 9}));
    EXPECT_EQ(parsed.rays, "");
    EXPECT_EQ(errors,
              "line 5: count 1,2,256 4\n"
              "line 6: pixel 280,0 1,1,1\n"
              "line 7: rays 02cc\n"
              "line 8: colour 1,2,3\n"
              "line 9: count 1,2,3 4 5\n");
}

}  // namespace
