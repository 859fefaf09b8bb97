// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// Per-pixel maps of what the primary rays meet, rows bottom first like the
// image. Both are made by tracing the fixed scene with its spheres
// recoloured, and they leave the scene as they found it.

// Mirror hits along each pixel's chain of reflections, 0 for a miss.
std::vector<int> hitCountMap();

// Index into the sphere table of the sphere each primary ray meets first, or
// -1 for a miss.
std::vector<int> firstHitMap();
