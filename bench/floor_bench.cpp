// SPDX-License-Identifier: MIT
// The render's floor at each width (floor.h), and every path of the render
// pass set against the floor of its own width.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>

#include "chains.h"
#include "counted.h"
#include "floor.h"
#include "image.h"
#include "known_figures.h"
#include "render.h"
#include "scene.h"

namespace {

// The render pass's rays, their directions worked out with counted numbers
// too, and their bytes kept to check that the counted render is the picture.
struct CountedRays {
    Image* image;

    int count() const { return WIDTH * HEIGHT; }
    template <typename Real>
    VectorOf<Real> directionsFrom(int pixel) const {
        return primaryDirection<Real>(pixel % WIDTH, pixel / WIDTH);
    }
    void store(int pixel, const Colour& colour) const {
        putPixel(pixel % WIDTH, pixel / WIDTH, colour, *image);
    }
};

// The render's own counts, from the render pass's code run one ray at a time.
OperationCounts renderCounts() {
    static const OperationCounts COUNTS = [] {
        Image* image = allocateImage();
        counted = OperationCounts();
        CountedRays rays{image};
        traceChains<Counted>(eye, rays);
        const OperationCounts counts = counted;
        const bool samePicture =
            known::measureFigures(image->pixels).picture == known::knownFigures().picture;
        delete[] image->pixels;
        delete image;
        return samePicture ? counts : OperationCounts{-1, -1};
    }();
    return COUNTS;
}

struct Width {
    const char* name;
    FloorWidth width;
};

// In FloorWidth's order.
constexpr Width WIDTHS[] = {
    {"scalar", FloorWidth::SCALAR},
    {"sse2", FloorWidth::SSE2},
    {"avx", FloorWidth::AVX},
    {"avx512", FloorWidth::AVX512},
};

void floorBench(benchmark::State& state, FloorWidth width) {
    const OperationCounts counts = renderCounts();
    if (counts.roots < 0) {
        state.SkipWithError("the counted render is not the picture");
        return;
    }
    if (!floorWidthAvailable(width)) {
        state.SkipWithError("this build or processor has no such width");
        return;
    }
    for (auto _ : state) {
        issueFloor(width, counts);
    }
    state.counters["roots"] = static_cast<double>(counts.roots);
    state.counters["divisions"] = static_cast<double>(counts.divisions);
}

double secondsOf(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each path of the render pass and the width whose floor it is set against:
// the baseline's two lanes to a register, AVX2's four, AVX-512's eight.
struct PathOverFloor {
    const char* name;
    RenderPath path;
    FloorWidth width;
};

constexpr PathOverFloor PATHS[] = {
    {"baseline", RenderPath::BASELINE, FloorWidth::SSE2},
    {"avx2", RenderPath::AVX2, FloorWidth::AVX},
    {"avx512", RenderPath::AVX512, FloorWidth::AVX512},
};

// The floor at every width and the render on every path this processor
// runs, timed in turn within one run, so that a change in the machine's
// speed reaches all of them; the ratios are of the minimums, each path's to
// the floor of its own width. widest is the program's own path.
void overFloorBench(benchmark::State& state) {
    const OperationCounts counts = renderCounts();
    if (counts.roots < 0) {
        state.SkipWithError("the counted render is not the picture");
        return;
    }
    Image* image = allocateImage();
    double floors[std::size(WIDTHS)];
    double renders[std::size(PATHS)];
    std::fill(std::begin(floors), std::end(floors), 1e9);
    std::fill(std::begin(renders), std::end(renders), 1e9);
    for (auto _ : state) {
        for (std::size_t w = 0; w < std::size(WIDTHS); ++w) {
            if (floorWidthAvailable(WIDTHS[w].width)) {
                const auto start = std::chrono::steady_clock::now();
                issueFloor(WIDTHS[w].width, counts);
                floors[w] = std::min(floors[w], secondsOf(start));
            }
        }
        for (std::size_t p = 0; p < std::size(PATHS); ++p) {
            if (renderPathAvailable(PATHS[p].path)) {
                const auto start = std::chrono::steady_clock::now();
                renderImage(*image, PATHS[p].path);
                benchmark::DoNotOptimize(image->pixels);
                benchmark::ClobberMemory();
                renders[p] = std::min(renders[p], secondsOf(start));
            }
        }
    }
    const auto floorOf = [&floors](FloorWidth width) {
        return floors[static_cast<std::size_t>(width)];
    };
    for (std::size_t w = 0; w < std::size(WIDTHS); ++w) {
        if (floorWidthAvailable(WIDTHS[w].width)) {
            state.counters[std::string("floor_") + WIDTHS[w].name + "_ms"] = 1e3 * floors[w];
        }
    }
    const PathOverFloor* widest = nullptr;
    for (std::size_t p = 0; p < std::size(PATHS); ++p) {
        if (renderPathAvailable(PATHS[p].path)) {
            const std::string name = PATHS[p].name;
            state.counters[name + "_ms"] = 1e3 * renders[p];
            state.counters[name + "_over_floor"] = renders[p] / floorOf(PATHS[p].width);
            widest = &PATHS[p];
        }
    }
    // The program takes the widest path this processor runs.
    if (widest != nullptr) {
        state.SetLabel(std::string("widest: ") + widest->name);
    }
    delete[] image->pixels;
    delete image;
}

const bool REGISTERED = [] {
    for (const Width& width : WIDTHS) {
        benchmark::RegisterBenchmark((std::string("floor/") + width.name).c_str(), floorBench,
                                     width.width)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("renderImage/over_floor", overFloorBench)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
    return true;
}();

}  // namespace
