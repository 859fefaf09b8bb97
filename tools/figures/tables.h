// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Plain-text tables of the traced maps, one row a line and '#' before the
// column names. The maps are those of maps.h, rows bottom first; picture holds
// the render pass's packed RGB rows.

// How many pixels have each number of hits, from 0 to the depth limit.
std::string chainTable(const std::vector<int>& hits);

// The pixels whose chains reach the depth limit, row 0 at the bottom.
std::string limitTable(const std::vector<int>& hits);

// The spheres, the eye, the target, the lights and the directions of the
// view's four corner rays, with every digit of the doubles.
std::string sceneTable();

// The counts that the page's captions quote, so that they are checked along
// with the figures.
std::string numbersTable(const std::vector<unsigned char>& picture, const std::vector<int>& hits,
                         const std::vector<int>& first);
