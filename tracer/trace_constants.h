// SPDX-License-Identifier: MIT
#pragma once

// A nearest hit that is not below this counts as no hit at all.
constexpr double FAR_DISTANCE = 1e308;
// Shading at this depth adds only the ambient term, so a primary ray (depth 1)
// sees at most 50 hits along its chain of mirror bounces.
constexpr int MAX_DEPTH = 50;
constexpr double SPECULAR_WEIGHT = 0.6;
