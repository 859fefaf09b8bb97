// SPDX-License-Identifier: MIT
// On Windows the window needs nothing more: kolvane.exe carries its icon as a
// resource (cmake/windows/Resources.cmake), and Windows names the window after
// the executable.
#include "platform.h"

void preparePlatform(int /*argc*/, char** /*argv*/, int /*width*/, int /*height*/) {}
