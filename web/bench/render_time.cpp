// SPDX-License-Identifier: MIT
// Times renderImage, the whole render pass, the same way in every build it
// is compiled into: natively and as WebAssembly in a browser or under node
// (web/bench/bench.mjs runs both). Prints one line per run, then the
// picture's digest, so that a run that drew another picture is seen.
//
//   render_time [runs] [path]      default 11, widest
//
// path is widest, the program's own, or baseline, the lanes every processor
// of the architecture has (SSE2 on amd64): the browser's WebAssembly has
// lanes of that width, and is set against it natively.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image.h"
#include "render.h"
#include "sha256.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    if (runs < 1) {
        std::fprintf(stderr, "render_time: runs must be a positive number\n");
        return 2;
    }
    const char* pathName = argc > 2 ? argv[2] : "widest";
    RenderPath path = RenderPath::WIDEST;
    if (std::strcmp(pathName, "baseline") == 0) {
        path = RenderPath::BASELINE;
    } else if (std::strcmp(pathName, "widest") != 0) {
        std::fprintf(stderr, "render_time: the path is widest or baseline\n");
        return 2;
    }
    Image* image = allocateImage();
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        renderImage(*image, path);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("render_ms %.3f\n", took.count());
    }
    const std::size_t bytes = 3 * static_cast<std::size_t>(WIDTH) * HEIGHT;
    std::printf("picture %s\n", known::sha256Hex(image->pixels, bytes).c_str());
    return 0;
}
