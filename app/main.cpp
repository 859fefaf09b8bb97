// SPDX-License-Identifier: MIT
#include <GL/glut.h>

#include "image.h"
#include "render.h"
#include "window.h"

Image* image = nullptr;
int windowId = 0;

void display() {
    // No matrix mode is ever selected, so this and the projection below act on
    // the initial (modelview) matrix, which is reset on every redraw.
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The projection comes from the image size, not the window's: a resized
    // window shows the picture unscaled at its lower-left corner.
    gluOrtho2D(0, WIDTH, 0, HEIGHT);
    glRasterPos2i(0, 0);
    glDrawPixels(image->width, image->height, GL_RGB, GL_UNSIGNED_BYTE, image->pixels);
    glutSwapBuffers();
}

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
