// SPDX-License-Identifier: MIT
#include <GL/glut.h>

#include "image.h"
#include "render.h"
#include "window.h"

Image* image = nullptr;
int windowId = 0;

void display() { drawPicture(image->pixels); }

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (isQuitKey(key)) {
        quit(windowId);
    }
}

int main(int argc, char** argv) {
    // GLUT takes its own options (-display, -geometry, ...) from the command
    // line; the program has none of its own.
    windowId = openWindow(argc, argv, "Kolvane");
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);

    image = allocateImage();
    // The whole picture is rendered before any window event is handled.
    renderImage(*image);
    display();

    glutMainLoop();
    return 0;
}
