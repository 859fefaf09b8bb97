// SPDX-License-Identifier: MIT
#include "render.h"

#include "chains.h"
#include "lane_pair.h"
#include "lanes.h"
#include "render_wide.h"
#include "scene.h"

namespace {

#if defined(__EMSCRIPTEN__)
// The browser's: two groups (chains.h) of one WebAssembly SIMD vector of two
// lanes. Wider groups gained little or nothing there and took the page past
// its size goal (docs/history.md, "The browser build").
using BaselineLanes = Lanes<2>;
// Its chains summed one at a time: at two lanes the lanes' sums take as
// many instructions a hit, and make the page about 1 KB larger
// (docs/performance.md).
constexpr ChainSums BASELINE_SUMS = ChainSums::ONE_AT_A_TIME;
#else
// Eight chains: two groups (chains.h) of two vectors of two lanes, whose
// chains the processor overlaps while each waits for its square roots and
// divisions.
using BaselineLanes = LanePair<Lanes<2>>;
constexpr ChainSums BASELINE_SUMS = ChainSums::IN_LANES;
#endif

}  // namespace

PixelRays::PixelRays(Image& target) : image(&target) {
    for (int x = 0; x < WIDTH; ++x) {
        u[x] = pixelU(x);
    }
    for (int y = 0; y < HEIGHT; ++y) {
        v[y] = pixelV(y);
    }
}

int PixelRays::count() const { return WIDTH * HEIGHT; }

void PixelRays::store(int pixel, const Colour& colour) const {
    putPixel(pixel % WIDTH, pixel / WIDTH, colour, *image);
}

bool renderPathAvailable(RenderPath path) {
    switch (path) {
        case RenderPath::AVX2:
            return avx2LanesAvailable();
        case RenderPath::AVX512:
            return avx512LanesAvailable();
        case RenderPath::BASELINE:
        case RenderPath::WIDEST:
            return true;
    }
    return false;
}

void renderImage(Image& image) { renderImage(image, RenderPath::WIDEST); }

void renderImage(Image& image, RenderPath path) {
    PixelRays rays(image);
    const bool widest = path == RenderPath::WIDEST;
    if ((widest || path == RenderPath::AVX512) && avx512LanesAvailable()) {
        traceChainsAvx512(eye, rays);
    } else if ((widest || path == RenderPath::AVX2) && avx2LanesAvailable()) {
        traceChainsAvx2(eye, rays);
    } else {
        // Every pixel is the colour of trace(eye, direction, 1), traced
        // several chains at a time (chains.h).
        traceChains<BaselineLanes, PixelRays, BASELINE_SUMS>(eye, rays);
    }
}
