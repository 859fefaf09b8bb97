// SPDX-License-Identifier: MIT
// Renders the picture headless and prints what this build produced, in the
// form of the known picture's table (tests/golden/known_picture.txt): the
// digest of the packed rows, the digest of the primary rays, the counts of
// the main colours and the sample pixels. The exactness matrix compares
// builds by this report, not by their own assertions alone.
//
// With --raw it writes the packed rows to stdout instead, so that the digest
// can be checked against an independent sha256sum.

#include <cstdio>
#include <cstring>
#include <string>

#include "image.h"
#include "picture_figures.h"
#include "render.h"

int main(int argc, char** argv) {
    Image* image = allocateImage();
    renderImage(*image);

    if (argc > 1 && std::strcmp(argv[1], "--raw") == 0) {
        const std::size_t packedBytes = 3 * static_cast<std::size_t>(WIDTH) * HEIGHT;
        return std::fwrite(image->pixels, 1, packedBytes, stdout) == packedBytes ? 0 : 1;
    }
    const std::string report = golden::formatFigures(golden::measureFigures(image->pixels));
    return std::fputs(report.c_str(), stdout) >= 0 ? 0 : 1;
}
