// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The display name that glutInit opens: the value of the last -display
// option, else DISPLAY; empty if neither gives one.
std::string displayNameForGlut(int argc, char** argv);

// Xlib reads the screen number of a display name (":0.1") with strtoul and
// keeps it in an int, unchecked below 0: ":0.2147483648" and ":0.-1" become
// negative screens, ":0.4294967296" screen 0, and glutInit then indexes the
// display's screens with a negative number. A name that names a screen its
// display lacks ends the program here, with a message and status 1, before
// anything indexes the screens; one that Xlib cannot read, or whose display
// cannot be opened, is left to glutInit, which says so.
void endUnlessTheScreenExists(const std::string& displayName);
