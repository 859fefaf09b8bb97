// SPDX-License-Identifier: MIT
#pragma once

// Squares with one multiplication, so a lane type squares each lane.
template <typename Real>
inline Real sqr(const Real& x) {
    return x * x;
}
