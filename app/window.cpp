// SPDX-License-Identifier: MIT
#include "window.h"

#include <GL/glut.h>

#include <cstdlib>

#include "image.h"
#include "platform.h"

namespace {

constexpr unsigned char KEY_ESCAPE = 27;

}  // namespace

int openWindow(int& argc, char** argv, const char* title) {
    preparePlatform(argc, argv, WIDTH, HEIGHT);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(WIDTH, HEIGHT);
    return glutCreateWindow(title);
}

void drawPicture(const unsigned char* pixels) {
    // No matrix mode is ever selected, so this and the projection below act on
    // the initial (modelview) matrix, which is reset on every redraw.
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The projection comes from the image size, not the window's: a resized
    // window shows the picture unscaled at its lower-left corner.
    gluOrtho2D(0, WIDTH, 0, HEIGHT);
    glRasterPos2i(0, 0);
    glDrawPixels(WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glutSwapBuffers();
}

bool isQuitKey(unsigned char key) { return key == KEY_ESCAPE || key == 'Q' || key == 'q'; }

void quit(int windowId) {
    glutDestroyWindow(windowId);
    std::exit(0);
}
