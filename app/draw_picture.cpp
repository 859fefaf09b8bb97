// SPDX-License-Identifier: MIT
// The picture drawn with OpenGL 1.x, as a GLUT window on X11 or Windows has
// it; the browser build draws it with WebGL instead (web/draw_picture.cpp).
#include <GL/glut.h>

#include "image.h"
#include "window.h"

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
