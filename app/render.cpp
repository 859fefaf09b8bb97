#include "render.h"

#include "scene.h"
#include "trace.h"

void renderImage(Image& image) {
    for (int y = 0; y < HEIGHT; ++y) {
        // Pixels are sampled at their lower-left corners, not their centres:
        // the first row and column look along v = -1 and u = -1, and pixel
        // (140, 140) looks exactly along forward.
        const double v = (2.0 * y) / HEIGHT - 1.0;
        for (int x = 0; x < WIDTH; ++x) {
            const double u = (2.0 * x) / WIDTH - 1.0;
            const Vector direction = normalize((forward + u * right) + v * up);
            const Colour colour = trace(eye, direction, 1);
            putPixel(x, y, colour, image);
        }
    }
}
