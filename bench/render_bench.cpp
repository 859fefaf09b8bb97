// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "image.h"
#include "intersect.h"
#include "render.h"
#include "scene.h"
#include "trace.h"

namespace {

bool sameBytes(const Colour& colour, unsigned char r, unsigned char g, unsigned char b) {
    return toByte(colour.r) == r && toByte(colour.g) == g && toByte(colour.b) == b;
}

void renderImageBench(benchmark::State& state, RenderPath path) {
    Image* image = allocateImage();
    for (auto _ : state) {
        renderImage(*image, path);
        benchmark::DoNotOptimize(image->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["primary_rays"] =
        benchmark::Counter(WIDTH * HEIGHT, benchmark::Counter::kIsIterationInvariantRate);
    delete[] image->pixels;
    delete image;
}

// The render with the peer benchmark's dim light (0.001 instead of black),
// which no renderer can skip: the light's terms, shadow rays and pow, in the
// lanes too.
void renderDimLightBench(benchmark::State& state, RenderPath path) {
    const Colour black = lights[0].colour;
    lights[0].colour = Colour(0.001);
    renderImageBench(state, path);
    lights[0].colour = black;
}

// Each case names the pixel whose primary ray is traced and the bytes it must
// give, so that a benchmark never quietly measures a different chain.
struct TraceCase {
    const char* name;
    int x;
    int y;
    unsigned char r;
    unsigned char g;
    unsigned char b;
};

constexpr TraceCase TRACE_CASES[] = {
    // Through the gap to the white sphere and straight back out: one hit.
    {"trace/centre_140_140", 140, 140, 64, 64, 64},
    // Bounces between blue and green until the depth limit: 50 hits.
    {"trace/depth_limit_1_59", 1, 59, 0, 255, 255},
};

void traceBench(benchmark::State& state, const TraceCase& traceCase) {
    Vector direction = primaryDirection(traceCase.x, traceCase.y);
    if (!sameBytes(trace(eye, direction, 1), traceCase.r, traceCase.g, traceCase.b)) {
        state.SkipWithError("the ray no longer gives the pixel it is named after");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(direction);
        Colour colour = trace(eye, direction, 1);
        benchmark::DoNotOptimize(colour);
    }
}

// The centre primary ray hits the white sphere (index 3) and passes beside the
// red one (index 0), whose discriminant is negative: the cheapest way out.
struct IntersectCase {
    const char* name;
    int sphere;
    bool hits;
};

constexpr IntersectCase INTERSECT_CASES[] = {
    {"intersect/hit", 3, true},
    {"intersect/miss", 0, false},
};

void intersectBench(benchmark::State& state, const IntersectCase& intersectCase) {
    const Sphere& sphere = spheres[intersectCase.sphere];
    Vector origin = eye;
    Vector direction = primaryDirection(WIDTH / 2, HEIGHT / 2);
    if ((intersect(sphere, origin, direction) != 0.0) != intersectCase.hits) {
        state.SkipWithError("the centre ray no longer hits or misses this sphere as named");
        return;
    }
    for (auto _ : state) {
        // Opaque inputs each time round, so the inlined test cannot be hoisted
        // out of the loop.
        benchmark::DoNotOptimize(origin);
        benchmark::DoNotOptimize(direction);
        double t = intersect(sphere, origin, direction);
        benchmark::DoNotOptimize(t);
    }
}

const bool REGISTERED = [] {
    // renderImage is the path the program takes on this processor.
    benchmark::RegisterBenchmark("renderImage", renderImageBench, RenderPath::WIDEST)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("renderImage/baseline", renderImageBench, RenderPath::BASELINE)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("renderImage/avx2", renderImageBench, RenderPath::AVX2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("renderImage/dim_light", renderDimLightBench, RenderPath::WIDEST)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("renderImage/dim_light/baseline", renderDimLightBench,
                                 RenderPath::BASELINE)
        ->Unit(benchmark::kMillisecond);
    for (const TraceCase& traceCase : TRACE_CASES) {
        benchmark::RegisterBenchmark(traceCase.name, traceBench, traceCase);
    }
    for (const IntersectCase& intersectCase : INTERSECT_CASES) {
        benchmark::RegisterBenchmark(intersectCase.name, intersectBench, intersectCase);
    }
    return true;
}();

}  // namespace
