// SPDX-License-Identifier: MIT
#include <GL/glut.h>

#include <cstdlib>

#include "image.h"
#include "render.h"

namespace {

constexpr unsigned char KEY_ESCAPE = 27;

}  // namespace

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
    if (key == KEY_ESCAPE || key == 'Q' || key == 'q') {
        glutDestroyWindow(windowId);
        std::exit(0);
    }
}

int main(int argc, char** argv) {
    // GLUT takes its own options (-display, -geometry, ...) from the command
    // line; the program has none of its own.
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(WIDTH, HEIGHT);
    windowId = glutCreateWindow("Kolvane");
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);

    image = allocateImage();
    // The whole picture is rendered before any window event is handled.
    renderImage(*image);
    display();

    glutMainLoop();
    return 0;
}
