// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Makes the loss of the X connection, at any moment from the first
// connection on, end the program with a message naming the display and
// status 1, never a crash and never a hang. Called before glutInit, with the
// display name it opens.
//
// Xlib reports the loss to its I/O error handler, whose default message
// ends with exit(1): exit handlers then run in the middle of the interrupted
// call, and freeglut's, which tears down its GL context, waits for ever on
// the GLX lock that a glXMakeContextCurrent cut short still holds. Mesa
// talks to the server through xcb as well, which reports the loss only by
// handing back no reply, and Mesa reads a reply that is not there: SIGSEGV
// under glutInit. Both now end the program at once, with _exit, so that no
// exit handler touches GL. A write to the closed connection raised SIGPIPE;
// it is ignored, so that the write fails and the loss is seen.
void endOnTheConnectionsLoss(const std::string& displayName);
