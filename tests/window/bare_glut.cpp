// SPDX-License-Identifier: MIT
// A GLUT program that opens the same window as kolvane and draws into it,
// through the same window module (app/window.h), and quits on the same keys,
// but has none of its ray tracing.
//
//   bare_glut [GLUT options]            draws nothing at all
//   bare_glut [GLUT options] PICTURE    draws the 280 x 280 packed RGB rows
//                                       read from PICTURE, with kolvane's calls
//   bare_glut [GLUT options] PICTURE --leak
//                                       the same, but each draw passes GL a
//                                       copy of the picture that it then
//                                       loses: the leak that tools/memcheck.sh
//                                       requires memcheck.supp to let through
//
// Whatever valgrind finds in a run of the second form comes from the
// libraries, which is what memcheck.supp is made from. The two forms are also
// the baselines of the start-up figures: the bare window, and kolvane minus
// its render pass.

#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "window.h"

namespace {

// The rows that drawPicture draws: the program's image, 280 x 280.
constexpr int PICTURE_SIZE = 280;

int windowId = 0;
std::vector<unsigned char> picture;
bool leaking = false;

void drawNothing() {}

void showPicture() {
    const unsigned char* pixels = picture.data();
    if (leaking) {
        // Lost on purpose when this draw returns: a block of the program's
        // own that only GL has seen, as a leak in kolvane's drawing would be.
        auto* copy = new unsigned char[picture.size()];
        std::copy(picture.begin(), picture.end(), copy);
        pixels = copy;
    }
    drawPicture(pixels);
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (isQuitKey(key)) {
        quit(windowId);
    }
}

bool readPicture(const char* path) {
    picture.resize(3 * PICTURE_SIZE * PICTURE_SIZE);
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    const bool complete = std::fread(picture.data(), 1, picture.size(), file) == picture.size();
    std::fclose(file);
    return complete;
}

}  // namespace

int main(int argc, char** argv) {
    windowId = openWindow(argc, argv, "bare GLUT");
    const bool drawing = argc > 1;
    leaking = argc > 2 && std::strcmp(argv[2], "--leak") == 0;
    glutDisplayFunc(drawing ? showPicture : drawNothing);
    glutKeyboardFunc(keyboard);
    if (drawing) {
        if (!readPicture(argv[1])) {
            std::fprintf(stderr, "cannot read %zu bytes from %s\n", picture.size(), argv[1]);
            return 1;
        }
        showPicture();
    }
    glutMainLoop();
    return 0;
}
