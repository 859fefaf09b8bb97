// SPDX-License-Identifier: MIT
// In the browser the window needs nothing more: the page names it and gives
// it its icon, and there are no descriptors, GLUT options or address-space
// limits to mend.
#include "platform.h"

void preparePlatform(int /*argc*/, char** /*argv*/, int /*width*/, int /*height*/) {}
