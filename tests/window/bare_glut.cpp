// The smallest GLUT program that uses GLUT and OpenGL the way kolvane does:
// the same window, display mode and draw calls, a black image, quit on q.
// Whatever valgrind finds in a run of it comes from the libraries, which is
// what memcheck.supp is made from.

#include <GL/glut.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int SIZE = 280;

std::vector<unsigned char> pixels(3 * SIZE * SIZE, 0);
int windowId = 0;

void display() {
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gluOrtho2D(0, SIZE, 0, SIZE);
    glRasterPos2i(0, 0);
    glDrawPixels(SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glutSwapBuffers();
}

void keyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (key == 'q') {
        glutDestroyWindow(windowId);
        std::exit(0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(SIZE, SIZE);
    windowId = glutCreateWindow("bare GLUT");
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
    display();
    glutMainLoop();
    return 0;
}
