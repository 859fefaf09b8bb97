// SPDX-License-Identifier: MIT
#pragma once

// What the desktop platform adds to the GLUT window: x11/ on Linux, windows/
// on Windows. openWindow() calls it before glutInit.

// Makes the process and the command line safe for the libraries and mends
// what GLUT would get wrong in GLUT's options, which stay in argv for glutInit.
// The window is width x height pixels.
void preparePlatform(int argc, char** argv, int width, int height);
