// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "known_figures.h"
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
        EXPECT_EQ(known::sha256Hex(bytes, digestCase.message.size()), digestCase.expected)
            << digestCase.message.size() << " bytes";
    }
}

// The known figures are written once, in known_figures.h; these copies of
// them from the README catch an edit of one figure there, and a table that
// lost an entry, which would make every comparison with it weaker.
TEST(KnownFiguresTest, HoldBothDigestsThreeCountsAndFourPixels) {
    const known::PictureFigures& figures = known::knownFigures();
    EXPECT_EQ(figures.picture, "2c2f17a76505baf4bf0deafc7a29642e653bedec1c2fd96f90a481bd0b3b0611");
    EXPECT_EQ(figures.rays, "02cc249086b960333ef9679f14cbad8839fa9119ca1dcf00ffdc1fada47c740d");
    ASSERT_EQ(figures.counts.size(), 3U);
    EXPECT_EQ(figures.counts[1].colour, (known::Rgb{64, 64, 64}));
    EXPECT_EQ(figures.counts[1].count, 10102);
    ASSERT_EQ(figures.pixels.size(), 4U);
    EXPECT_EQ(figures.pixels[3].x, 1);
    EXPECT_EQ(figures.pixels[3].y, 59);
    EXPECT_EQ(figures.pixels[3].colour, (known::Rgb{0, 255, 255}));
}

// The digest tool prints this form and the exactness matrix reads it line by
// line: the keys, the separators and the order are fixed.
TEST(KnownFiguresTest, FormatIsOneFigureALine) {
    const known::PictureFigures figures{std::string(64, 'a'),
                                        std::string(64, 'b'),
                                        {{{0, 0, 0}, 1317}, {{255, 1, 64}, 7}},
                                        {{279, 0, {0, 128, 128}}}};
    EXPECT_EQ(known::formatFigures(figures), "picture " + std::string(64, 'a') + "\n" + "rays " +
                                                 std::string(64, 'b') + "\n" +
                                                 "count 0,0,0 1317\n"
                                                 "count 255,1,64 7\n"
                                                 "pixel 279,0 0,128,128\n");
}

}  // namespace
