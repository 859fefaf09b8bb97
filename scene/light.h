// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"
#include "vector.h"

// A default light sits at the origin, since Vector's components start at 0.0.
struct Light {
    Vector position;
    Colour colour;

    Light() = default;
    Light(const Vector& positionValue, const Colour& colourValue)
        : position(positionValue), colour(colourValue) {}
};
