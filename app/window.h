// SPDX-License-Identifier: MIT
#pragma once

// The program's window, as GLUT opens it: RGB, double-buffered, with a depth
// buffer, 280 x 280, after the platform has had its say on the process and
// the command line (platform.h). The bare GLUT program of the window tests
// opens its window and draws its picture through this too, so both are the
// same window with the same GL calls.

// Takes GLUT's own options (-display, -geometry, ...) out of argc and argv,
// opens the window with the title and makes it current; returns its GLUT id.
// Bad options or no display end the process with GLUT's message and a
// non-zero status; a display name whose screen the display lacks, a lost X
// connection or too little address space for the renderer, with the
// platform's message and status 1.
int openWindow(int& argc, char** argv, const char* title);

// Shows WIDTH x HEIGHT packed RGB rows, bottom row first (an Image's pixels),
// unscaled at the lower-left corner of the current window, on black.
void drawPicture(const unsigned char* pixels);

// Escape, Q and q.
bool isQuitKey(unsigned char key);

// Closes the window and ends the program with status 0.
[[noreturn]] void quit(int windowId);
