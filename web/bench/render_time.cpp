// SPDX-License-Identifier: MIT
// Times renderImage, the whole render pass, the same way in every build it
// is compiled into: natively and as WebAssembly in a browser or under node
// (web/bench/bench.mjs runs both). Prints one line per run, then the
// picture's digest, so that a run that drew another picture is seen.
//
//   render_time [runs]      default 11
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "image.h"
#include "render.h"
#include "sha256.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    if (runs < 1) {
        std::fprintf(stderr, "render_time: runs must be a positive number\n");
        return 2;
    }
    Image* image = allocateImage();
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        renderImage(*image);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("render_ms %.3f\n", took.count());
    }
    const std::size_t bytes = 3 * static_cast<std::size_t>(WIDTH) * HEIGHT;
    std::printf("picture %s\n", known::sha256Hex(image->pixels, bytes).c_str());
    return 0;
}
