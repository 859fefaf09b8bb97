// SPDX-License-Identifier: MIT
// emscripten's legacy-GL emulation has no glRasterPos* or glDrawPixels:
// WebGL has no raster position and cannot write pixels to the canvas. These
// two give app/window.cpp's drawPicture what it calls. The image becomes a
// texture, filtered nearest, on a quad from the raster position to the
// raster position plus the image's size. Where one unit is one pixel, as
// under the projection drawPicture sets up, each texel lands on exactly the
// pixel glDrawPixels would have written, with its bytes unchanged: nearest
// filtering takes texel i at pixel centre i + 0.5, and GL_REPLACE takes the
// texel as it is.
#include <GL/gl.h>

namespace {

GLint rasterX = 0;
GLint rasterY = 0;
GLuint texture = 0;

}  // namespace

extern "C" {

void glRasterPos2i(GLint x, GLint y) {
    rasterX = x;
    rasterY = y;
}

void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
    if (texture == 0) {
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // The rows are packed, as glDrawPixels reads them under Kolvane's
    // settings; WebGL's default alignment of 4 would not hold for every width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // WebGL 1 takes a texture of any size only without mipmaps and with
    // clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, type,
                 pixels);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    glEnable(GL_TEXTURE_2D);
    // Texture row 0 is the first row of pixels, the bottom one, as for
    // glDrawPixels.
    const GLint right = rasterX + width;
    const GLint top = rasterY + height;
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2i(0, 0);
    glVertex2i(rasterX, rasterY);
    glTexCoord2i(1, 0);
    glVertex2i(right, rasterY);
    glTexCoord2i(1, 1);
    glVertex2i(right, top);
    glTexCoord2i(0, 1);
    glVertex2i(rasterX, top);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

}  // extern "C"
