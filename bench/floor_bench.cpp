// SPDX-License-Identifier: MIT
// What a render costs at the least: its square roots and divisions, issued
// independently of one another, two at a time as the amd64 baseline (SSE2)
// and arm64 (NEON) issue them. The render's chains of hits make most of them
// wait for one another; the floor is what they would take if none waited.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "chains.h"
#include "counted.h"
#include "image.h"
#include "known_figures.h"
#include "lanes.h"
#include "render.h"
#include "scene.h"

namespace {

// The render pass's rays, their directions worked out with counted numbers
// too, and their bytes kept to check that the counted render is the picture.
struct CountedRays {
    Image* image;

    int count() const { return WIDTH * HEIGHT; }
    Vector direction(int pixel) const {
        const VectorOf<Counted> d = primaryDirection<Counted>(pixel % WIDTH, pixel / WIDTH);
        return Vector(d.x.value, d.y.value, d.z.value);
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

constexpr int BATCH = 32;

// The operations, BATCH pairs of lanes at a time, each independent of the
// others. The stored results are made visible after each batch, so that the
// compiler can neither drop nor merge them.
void issueFloor(const OperationCounts& counts, const Lanes<2>* in, const Lanes<2>* by,
                Lanes<2>* out) {
    for (long long done = 0; done < counts.roots; done += 2 * BATCH) {
        for (int j = 0; j < BATCH; ++j) {
            out[j] = sqrt(in[j]);
        }
        benchmark::ClobberMemory();
    }
    for (long long done = 0; done < counts.divisions; done += 2 * BATCH) {
        for (int j = 0; j < BATCH; ++j) {
            out[j] = in[j] / by[j];
        }
        benchmark::ClobberMemory();
    }
}

struct FloorInputs {
    std::vector<Lanes<2>> in;
    std::vector<Lanes<2>> by;
    std::vector<Lanes<2>> out;

    FloorInputs() : in(BATCH), by(BATCH), out(BATCH) {
        // Values of the sizes the render meets: discriminants, lengths.
        for (int j = 0; j < BATCH; ++j) {
            in[j] = Lanes<2>(0.5 + 0.11 * j);
            by[j] = Lanes<2>(1.5 + 0.07 * j);
        }
    }
};

void floorBench(benchmark::State& state) {
    const OperationCounts counts = renderCounts();
    if (counts.roots < 0) {
        state.SkipWithError("the counted render is not the picture");
        return;
    }
    FloorInputs inputs;
    for (auto _ : state) {
        issueFloor(counts, inputs.in.data(), inputs.by.data(), inputs.out.data());
        benchmark::DoNotOptimize(inputs.out.data());
    }
    state.counters["roots"] = static_cast<double>(counts.roots);
    state.counters["divisions"] = static_cast<double>(counts.divisions);
}

double secondsOf(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The render, on the baseline, AVX2 and the widest path (each the baseline
// where the processor lacks it), and the floor, timed in turn within one run,
// so that a change in the machine's speed reaches all of them; the ratios
// are of the minimums.
void overFloorBench(benchmark::State& state) {
    const OperationCounts counts = renderCounts();
    if (counts.roots < 0) {
        state.SkipWithError("the counted render is not the picture");
        return;
    }
    FloorInputs inputs;
    Image* image = allocateImage();
    double floor = 1e9;
    double baseline = 1e9;
    double avx2 = 1e9;
    double widest = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        issueFloor(counts, inputs.in.data(), inputs.by.data(), inputs.out.data());
        benchmark::DoNotOptimize(inputs.out.data());
        floor = std::min(floor, secondsOf(start));
        start = std::chrono::steady_clock::now();
        renderImage(*image, RenderPath::BASELINE);
        benchmark::DoNotOptimize(image->pixels);
        benchmark::ClobberMemory();
        baseline = std::min(baseline, secondsOf(start));
        start = std::chrono::steady_clock::now();
        renderImage(*image, RenderPath::AVX2);
        benchmark::DoNotOptimize(image->pixels);
        benchmark::ClobberMemory();
        avx2 = std::min(avx2, secondsOf(start));
        start = std::chrono::steady_clock::now();
        renderImage(*image, RenderPath::WIDEST);
        benchmark::DoNotOptimize(image->pixels);
        benchmark::ClobberMemory();
        widest = std::min(widest, secondsOf(start));
    }
    state.counters["floor_ms"] = 1e3 * floor;
    state.counters["baseline_ms"] = 1e3 * baseline;
    state.counters["avx2_ms"] = 1e3 * avx2;
    state.counters["avx2_over_floor"] = avx2 / floor;
    state.counters["widest_ms"] = 1e3 * widest;
    state.counters["baseline_over_floor"] = baseline / floor;
    state.counters["widest_over_floor"] = widest / floor;
    delete[] image->pixels;
    delete image;
}

const bool REGISTERED = [] {
    benchmark::RegisterBenchmark("floor", floorBench)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("renderImage/over_floor", overFloorBench)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
    return true;
}();

}  // namespace
