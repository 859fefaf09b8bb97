// SPDX-License-Identifier: MIT
#pragma once

// The GoogleTest fixture of the tests that run the built program under their
// own Xvfb: the screen, the deadlines, starting the program and finding its
// window, openbox, and the program's end and output as a failing test shows
// them. The window and desktop tests derive their fixtures from it.

// GoogleTest comes before Xlib, whose macros (None, Bool, Status) would
// otherwise clash with names inside it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "x_harness.h"

namespace window_test {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
// Guards against a hang, not times anything is expected to take: the tests
// run beside many others, on machines oversubscribed several times over, and
// a passing run waits only as long as the event takes. Each is a few
// minutes, and CTest's timeout of a test (CMakeLists.txt) is longer still.
constexpr Milliseconds WINDOW_TIMEOUT{180000};
constexpr Milliseconds PICTURE_TIMEOUT{180000};
constexpr Milliseconds EXIT_TIMEOUT{120000};
// Where the window is put when it is not wholly on the screen, as GLUT
// leaves it without a window manager.
constexpr int PLACED_X = 20;
constexpr int PLACED_Y = 20;

// The program under test: the built kolvane, or KOLVANE_TEST_PROGRAM.
std::vector<std::string> kolvaneCommand();

// openbox as a user might have it, with the given rules for applications: a
// rule takes effect only if the class is on the window when it maps.
std::string openboxConfig(const std::string& rules);

class ProgramFixture : public testing::Test {
protected:
    // Starts the Xvfb server; the program's working directory is an empty
    // folder of its own.
    void SetUp() override;

    // Starts openbox with openboxConfig(rules) on the server.
    void startOpenbox(const std::string& rules = "");

    // Starts the program on the server with the options and returns at once.
    // Its output goes to files that output() shows, but for the standard
    // descriptors that extra leaves closed; extra's environment is added to
    // DISPLAY, and may change or remove it.
    void start(const std::vector<std::string>& options = {}, ChildProcess::Launch extra = {});
    // Starts the program and waits for its window.
    void launch(const std::vector<std::string>& options = {}, ChildProcess::Launch extra = {});

    // Moves the window to (PLACED_X, PLACED_Y) if it is not wholly on the
    // screen, as a window manager would place it, so that its picture can be
    // read.
    void moveIntoView();

    // Waits until the window shows the reference picture as a window of that
    // size does.
    void expectPicture(int width, int height, const std::string& context);

    void expectExit(int status, const std::string& context);

    std::string output() const;

    // The server's screens, and the one whose windows the tests see; a
    // derived fixture may change them before SetUp.
    int screens = 1;
    int watchedScreen = 0;
    XServer server;
    TempDirectory scratch;
    std::string workingDirectory;
    ChildProcess program;
    Window window = None;
};

}  // namespace window_test
