// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "image.h"
#include "one_lane.h"
#include "scene.h"
#include "vector.h"

// The camera's coordinates of column x and row y, from -1 at the first to 1
// past the last.
inline double pixelU(int x) { return (2.0 * x) / WIDTH - 1.0; }
inline double pixelV(int y) { return (2.0 * y) / HEIGHT - 1.0; }

// Direction of the primary ray through camera coordinates u and v. Real is
// double, a lane type (several rays at once) or a number type that counts
// its operations (the benchmarks').
template <typename Real>
inline VectorOf<Real> primaryDirectionAt(const Real& u, const Real& v) {
    return normalize((VectorOf<Real>(forward) + u * VectorOf<Real>(right)) +
                     v * VectorOf<Real>(up));
}

// Direction of the primary ray of pixel (x, y). Pixels are sampled at their
// lower-left corners, not their centres: the first row and column look along
// v = -1 and u = -1, and pixel (140, 140) looks exactly along forward.
template <typename Real = double>
inline VectorOf<Real> primaryDirection(int x, int y) {
    return primaryDirectionAt(Real(pixelU(x)), Real(pixelV(y)));
}

// The render pass's rays for traceChains: ray i is the pixel at column
// i % WIDTH of row i / WIDTH, bottom row first and each row left to right,
// from the eye with depth 1; its colour goes into the image. Each column's
// and row's coordinate is worked out once, so that the rays' directions take
// no more divisions than their normalisation's.
struct PixelRays {
    Image* image;
    double u[WIDTH];
    double v[HEIGHT];

    explicit PixelRays(Image& target);

    int count() const;
    template <typename Real>
    VectorOf<Real> directionsFrom(int first) const {
        Real us(0.0);
        Real vs(0.0);
        // Column and row counted on from the first ray's, rather than each
        // divided out; a lane past the last pixel looks along the last's.
        int x = first % WIDTH;
        int y = first / WIDTH;
        for (int j = 0; j < LANES<Real>; ++j) {
            if (y >= HEIGHT) {
                x = WIDTH - 1;
                y = HEIGHT - 1;
            }
            storeLane(us, j, u[x]);
            storeLane(vs, j, v[y]);
            ++x;
            if (x == WIDTH) {
                x = 0;
                ++y;
            }
        }
        return primaryDirectionAt(us, vs);
    }
    void store(int pixel, const Colour& colour) const;
    // The colours of pixels first to first + count - 1, one a lane, as store
    // makes their bytes.
    template <typename Real>
    void storeFrom(int first, int count, const Real& r, const Real& g, const Real& b) const {
        constexpr int K = LANES<Real>;
        double bytes[3][K];
        storeLanes(byteValues(r), bytes[0]);
        storeLanes(byteValues(g), bytes[1]);
        storeLanes(byteValues(b), bytes[2]);
        for (int j = 0; j < count; ++j) {
            const int x = (first + j) % WIDTH;
            const int y = (first + j) / WIDTH;
            if (x < image->width && y < image->height) {
                unsigned char* pixel = image->pixels + 3 * (y * image->width + x);
                pixel[0] = static_cast<unsigned char>(bytes[0][j]);
                pixel[1] = static_cast<unsigned char>(bytes[1][j]);
                pixel[2] = static_cast<unsigned char>(bytes[2][j]);
            }
        }
    }
};

// The paths of the render pass: the same chains and the same bytes, in lanes
// of the width the processor runs best. BASELINE is eight chains in four
// vectors of the two lanes every processor of the architecture has (SSE2 on
// amd64, NEON on arm64, or two doubles wherever there are no vectors; in the
// browser four, in two WebAssembly SIMD vectors of two). On amd64, AVX2 is
// sixteen chains in four vectors of four and AVX512 sixty-four in eight of
// eight, where the processor has them. Each path steps two groups of lanes in
// turn (chains.h). WIDEST is the widest of those it has, the program's own
// path.
enum class RenderPath { BASELINE, AVX2, AVX512, WIDEST };

// Whether this build has the path and the processor runs it.
bool renderPathAvailable(RenderPath path);

// Traces one primary ray per pixel from the eye and stores its colour.
void renderImage(Image& image);
// The same, on the given path; one this processor does not run falls back
// to the baseline.
void renderImage(Image& image, RenderPath path);
