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
    // Has to come before glutInit, which reads the argv entries this may replace.
    preparePlatform(argc, argv, WIDTH, HEIGHT);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    // Set after glutInit, so this size overrides one given with -geometry, while a position given
    // there still stands.
    glutInitWindowSize(WIDTH, HEIGHT);
    return glutCreateWindow(title);
}

bool isQuitKey(unsigned char key) { return key == KEY_ESCAPE || key == 'Q' || key == 'q'; }

void quit(int windowId) {
    glutDestroyWindow(windowId);
    // Called from inside glutMainLoop, so the process ends here rather than by returning to main.
    std::exit(0);
}
