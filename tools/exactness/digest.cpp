// SPDX-License-Identifier: MIT
// Renders the picture headless and prints what this build produced, one
// figure a line: the digest of the packed rows, the digest of the primary
// rays, the counts of the main colours and the sample pixels (the form of
// known::formatFigures). The exactness matrix compares builds by this report,
// not by their own assertions alone.
//
//   kolvane_digest           this build's figures
//   kolvane_digest --known   the known figures, in the same form, for scripts
//                            that compare a report with them
//   kolvane_digest --raw     the packed rows on stdout, so that the digest can
//                            be checked against an independent sha256sum

#include <cstdio>
#include <cstring>
#include <string>

#include "image.h"
#include "known_figures.h"
#include "render.h"

namespace {

int print(const std::string& text) { return std::fputs(text.c_str(), stdout) >= 0 ? 0 : 1; }

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (argc > 2 ||
        (argc == 2 && std::strcmp(mode, "--known") != 0 && std::strcmp(mode, "--raw") != 0)) {
        std::fprintf(stderr, "usage: %s [--known | --raw]\n", argv[0]);
        return 2;
    }
    if (std::strcmp(mode, "--known") == 0) {
        return print(known::formatFigures(known::knownFigures()));
    }
    Image* image = allocateImage();
    renderImage(*image);
    if (std::strcmp(mode, "--raw") == 0) {
        const std::size_t packedBytes = 3 * static_cast<std::size_t>(WIDTH) * HEIGHT;
        return std::fwrite(image->pixels, 1, packedBytes, stdout) == packedBytes ? 0 : 1;
    }
    return print(known::formatFigures(known::measureFigures(image->pixels)));
}
