// SPDX-License-Identifier: MIT
// The render's floors at each width (floor.h), the reference's and the
// lanes design's, and every path of the render pass set against both floors
// of its own width.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>

#include "counted.h"
#include "floor.h"
#include "floor_counts.h"
#include "image.h"
#include "render.h"

namespace {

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

// The two floors: the picture's, of the roots and divisions one ray at a
// time needs, and the lanes design's, of those every lane takes, which is
// issued only at the widths of lanes.
struct Floor {
    const char* name;
    OperationCounts (*counts)();
    bool scalarToo;
};

constexpr Floor FLOORS[] = {
    {"floor", referenceCounts, true},
    {"lanes_floor", lanesCounts, false},
};

bool issues(const Floor& floor, FloorWidth width) {
    return floorWidthAvailable(width) && (floor.scalarToo || width != FloorWidth::SCALAR);
}

void floorBench(benchmark::State& state, const Floor& floor, FloorWidth width) {
    const OperationCounts counts = floor.counts();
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

// Each path of the render pass and the width whose floors it is set against:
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

// Both floors at every width and the render on every path this processor
// runs, timed in turn within one run, so that a change in the machine's
// speed reaches all of them; the ratios are of the minimums, each path's to
// the floors of its own width: over the lanes floor is the execution's
// overhead, and the lanes floor over the floor the design's.
void overFloorBench(benchmark::State& state) {
    OperationCounts counts[std::size(FLOORS)];
    for (std::size_t f = 0; f < std::size(FLOORS); ++f) {
        counts[f] = FLOORS[f].counts();
        if (counts[f].roots < 0) {
            state.SkipWithError("the counted render is not the picture");
            return;
        }
    }
    Image* image = allocateImage();
    double floors[std::size(FLOORS)][std::size(WIDTHS)];
    double renders[std::size(PATHS)];
    for (auto& floor : floors) {
        std::fill(std::begin(floor), std::end(floor), 1e9);
    }
    std::fill(std::begin(renders), std::end(renders), 1e9);
    for (auto _ : state) {
        for (std::size_t f = 0; f < std::size(FLOORS); ++f) {
            for (std::size_t w = 0; w < std::size(WIDTHS); ++w) {
                if (issues(FLOORS[f], WIDTHS[w].width)) {
                    const auto start = std::chrono::steady_clock::now();
                    issueFloor(WIDTHS[w].width, counts[f]);
                    floors[f][w] = std::min(floors[f][w], secondsOf(start));
                }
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
    for (std::size_t f = 0; f < std::size(FLOORS); ++f) {
        for (std::size_t w = 0; w < std::size(WIDTHS); ++w) {
            if (issues(FLOORS[f], WIDTHS[w].width)) {
                state.counters[std::string(FLOORS[f].name) + "_" + WIDTHS[w].name + "_ms"] =
                    1e3 * floors[f][w];
            }
        }
    }
    const PathOverFloor* widest = nullptr;
    for (std::size_t p = 0; p < std::size(PATHS); ++p) {
        if (renderPathAvailable(PATHS[p].path)) {
            const std::string name = PATHS[p].name;
            const auto w = static_cast<std::size_t>(PATHS[p].width);
            state.counters[name + "_ms"] = 1e3 * renders[p];
            for (std::size_t f = 0; f < std::size(FLOORS); ++f) {
                state.counters[name + "_over_" + FLOORS[f].name] = renders[p] / floors[f][w];
            }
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
    for (const Floor& floor : FLOORS) {
        for (const Width& width : WIDTHS) {
            if (!floor.scalarToo && width.width == FloorWidth::SCALAR) {
                continue;
            }
            benchmark::RegisterBenchmark((std::string(floor.name) + "/" + width.name).c_str(),
                                         floorBench, floor, width.width)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("renderImage/over_floor", overFloorBench)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
    return true;
}();

}  // namespace
