// SPDX-License-Identifier: MIT
// The floor at one width, KOLVANE_FLOOR_WIDTH (a FloorWidth's name): this
// file is compiled once for each width, with that width's instruction set
// (bench/CMakeLists.txt). Its lanes are a type of this object's own, so that
// no function compiled here for one instruction set is linked in place of
// another object's (lanes.h).
#include <benchmark/benchmark.h>

#include <cmath>

#include "floor.h"
#include "lanes.h"
#include "one_lane.h"

namespace {

constexpr FloorWidth WIDTH = FloorWidth::KOLVANE_FLOOR_WIDTH;

struct ThisObject {};

// One double for SCALAR, whose object is compiled without the vectorizer,
// so that its roots and divisions are sqrtsd and divsd, one lane each; else
// a register of the width's lanes.
template <FloorWidth W>
struct FloorLane {
    using Type = Lanes<W == FloorWidth::SSE2 ? 2 : W == FloorWidth::AVX ? 4 : 8, ThisObject>;
};

template <>
struct FloorLane<FloorWidth::SCALAR> {
    using Type = double;
};

using Lane = FloorLane<WIDTH>::Type;

// The operations, BATCH registers at a time, each independent of the others.
// The stored results are made visible after each batch, so that the compiler
// can neither drop nor merge them.
constexpr int BATCH = 32;

struct FloorInputs {
    Lane in[BATCH];
    Lane by[BATCH];
    Lane out[BATCH];

    FloorInputs() {
        // Values of the sizes the render meets: discriminants, lengths.
        for (int j = 0; j < BATCH; ++j) {
            in[j] = Lane(0.5 + 0.11 * j);
            by[j] = Lane(1.5 + 0.07 * j);
        }
    }
};

}  // namespace

template <>
void issueFloorAt<WIDTH>(const OperationCounts& counts) {
    using std::sqrt;
    static FloorInputs inputs;
    constexpr long long PER_BATCH = static_cast<long long>(LANES<Lane>) * BATCH;
    for (long long done = 0; done < counts.roots; done += PER_BATCH) {
        for (int j = 0; j < BATCH; ++j) {
            inputs.out[j] = sqrt(inputs.in[j]);
        }
        benchmark::ClobberMemory();
    }
    for (long long done = 0; done < counts.divisions; done += PER_BATCH) {
        for (int j = 0; j < BATCH; ++j) {
            inputs.out[j] = inputs.in[j] / inputs.by[j];
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(inputs.out);
}
