// SPDX-License-Identifier: MIT
// The picture drawn with WebGL itself: one texture of the image's pixels on
// one triangle that covers the 280 x 280 viewport, filtered nearest. Each
// fragment's texture coordinate is its pixel centre over the image's size,
// so nearest filtering takes exactly the texel of that pixel, and the
// fragment shader passes its bytes on unchanged: the canvas holds the
// image's exact pixels, with no emulation of OpenGL 1.x in between.
#include <GL/glut.h>
#include <GLES2/gl2.h>
#include <emscripten/console.h>

#include "image.h"
#include "window.h"

namespace {

// The triangle (-1, -1), (3, -1), (-1, 3) covers the square from -1 to 1;
// its texture coordinates run from 0 to 1 across that square. highp, since
// mediump's 10 bits of mantissa could not tell 280 texels apart.
constexpr const char* VERTEX_SHADER = R"(attribute vec2 corner;
varying highp vec2 texel;
void main() {
  texel = (corner + 1.0) * 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
})";
constexpr const char* FRAGMENT_SHADER = R"(varying highp vec2 texel;
uniform sampler2D picture;
void main() {
  gl_FragColor = vec4(texture2D(picture, texel).rgb, 1.0);
})";
constexpr GLfloat TRIANGLE[] = {-1, -1, 3, -1, -1, 3};
constexpr GLint CORNER = 0;

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Made once, in the context GLUT created: the program, the triangle and the
// texture stay bound, since nothing else draws.
bool prepare() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, VERTEX_SHADER));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER));
    glBindAttribLocation(program, CORNER, "corner");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // On the console, as an error: the page has no standard error.
        emscripten_console_error(
            "Kolvane: WebGL could not compile the shaders that draw the picture");
        return false;
    }
    glUseProgram(program);

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(TRIANGLE), TRIANGLE, GL_STATIC_DRAW);
    glEnableVertexAttribArray(CORNER);
    glVertexAttribPointer(CORNER, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // WebGL 1 takes a texture of any size only without mipmaps and with
    // clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The image's rows are packed; WebGL's default alignment of 4 would not
    // hold for every width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

}  // namespace

void drawPicture(const unsigned char* pixels) {
    static const bool READY = prepare();
    // The image's size, not the canvas's: a larger canvas would show the
    // picture unscaled at its lower-left corner, as the native window does.
    glViewport(0, 0, WIDTH, HEIGHT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (READY) {
        // Texture row 0 is the image's first row, the bottom one, which the
        // triangle's texture coordinate 0 puts at the bottom of the viewport.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, WIDTH, HEIGHT, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glutSwapBuffers();
}
