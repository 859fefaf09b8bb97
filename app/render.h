#pragma once

#include "image.h"

// Traces one primary ray per pixel from the eye and stores its colour.
void renderImage(Image& image);
