// SPDX-License-Identifier: MIT
#include "floor_counts.h"

#include "chains.h"
#include "counted.h"
#include "image.h"
#include "known_figures.h"
#include "render.h"

namespace {

// The render pass's rays, their directions worked out with counted numbers
// too, each lane its own pixel's, and their bytes kept to check that the
// counted render is the picture.
struct CountedRays {
    Image* image;

    int count() const { return WIDTH * HEIGHT; }
    template <typename Real>
    VectorOf<Real> directionsFrom(int first) const {
        Real us(0.0);
        Real vs(0.0);
        for (int j = 0; j < LANES<Real>; ++j) {
            const int pixel = first + j < count() ? first + j : count() - 1;
            storeLane(us, j, pixelU(pixel % WIDTH));
            storeLane(vs, j, pixelV(pixel / WIDTH));
        }
        return primaryDirectionAt(us, vs);
    }
    void store(int pixel, const Colour& colour) const {
        putPixel(pixel % WIDTH, pixel / WIDTH, colour, *image);
    }
};

template <typename Number>
OperationCounts countRender() {
    Image* image = allocateImage();
    counted = OperationCounts();
    CountedRays rays{image};
    // Each finished chain summed on its own: the sums take no root or
    // division, and the lanes' sum ends when no lane has a hit left to add,
    // which CountedLane never answers.
    traceChains<Number, CountedRays, ChainSums::ONE_AT_A_TIME>(eye, rays);
    const OperationCounts counts = counted;
    const bool samePicture =
        known::measureFigures(image->pixels).picture == known::knownFigures().picture;
    delete[] image->pixels;
    delete image;
    return samePicture ? counts : OperationCounts{-1, -1};
}

}  // namespace

OperationCounts referenceCounts() {
    static const OperationCounts COUNTS = countRender<Counted>();
    return COUNTS;
}

OperationCounts lanesCounts() {
    static const OperationCounts COUNTS = countRender<CountedLane>();
    return COUNTS;
}
