// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include "counted.h"
#include "one_lane.h"

// The floor's loop over a lane type: the operations, BATCH registers at a
// time, each independent of the others. The stored results are made visible
// after each batch, so that the compiler can neither drop nor merge them.
// Lane is double or a lane type of its own for each file that issues it
// (lanes.h says why).
constexpr int FLOOR_BATCH = 32;

template <typename Lane>
struct FloorInputs {
    Lane in[FLOOR_BATCH];
    Lane by[FLOOR_BATCH];
    Lane out[FLOOR_BATCH];

    FloorInputs() {
        // Values of the sizes the render meets: discriminants, lengths.
        for (int j = 0; j < FLOOR_BATCH; ++j) {
            in[j] = Lane(0.5 + 0.11 * j);
            by[j] = Lane(1.5 + 0.07 * j);
        }
    }
};

template <typename Lane>
void issueFloorOf(const OperationCounts& counts, FloorInputs<Lane>& inputs) {
    using std::sqrt;
    constexpr long long PER_BATCH = static_cast<long long>(LANES<Lane>) * FLOOR_BATCH;
    for (long long done = 0; done < counts.roots; done += PER_BATCH) {
        for (int j = 0; j < FLOOR_BATCH; ++j) {
            inputs.out[j] = sqrt(inputs.in[j]);
        }
        benchmark::ClobberMemory();
    }
    for (long long done = 0; done < counts.divisions; done += PER_BATCH) {
        for (int j = 0; j < FLOOR_BATCH; ++j) {
            inputs.out[j] = inputs.in[j] / inputs.by[j];
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(inputs.out);
}
