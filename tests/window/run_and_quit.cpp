// SPDX-License-Identifier: MIT
// window_run_and_quit [--title NAME] [--black] [--timeout SECONDS] -- COMMAND...
//
// Starts its own Xvfb, runs COMMAND on it (the program, or valgrind running
// the program), waits for the window titled NAME (default "Kolvane") to show
// its picture, presses a few ignored keys, each followed by a redraw, then q,
// and waits for the command to end. Exits with the command's status, or 125
// when the run went wrong: no window, no redraw, no exit, or a window that
// never showed the picture, which is the rendered image, or with --black a
// black 280 x 280 window (what bare_glut draws). The bound applies to each
// wait.

#include <X11/keysym.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "image.h"
#include "render.h"
#include "x_harness.h"

namespace {

using window_test::Milliseconds;

constexpr int HARNESS_FAILURE = 125;

int fail(const std::string& message) {
    std::cerr << "window_run_and_quit: " << message << "\n";
    return HARNESS_FAILURE;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string title = "Kolvane";
    bool black = false;
    long timeoutSeconds = 120;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        const std::string option = argv[first];
        if (option == "--title" && first + 1 < argc) {
            title = argv[++first];
        } else if (option == "--black") {
            black = true;
        } else if (option == "--timeout" && first + 1 < argc) {
            timeoutSeconds = std::strtol(argv[++first], nullptr, 10);
        } else {
            return fail("unknown option " + option);
        }
    }
    if (first + 1 >= argc) {
        return fail(
            "usage: window_run_and_quit [--title NAME] [--black] [--timeout SECONDS] -- "
            "COMMAND...");
    }
    const Milliseconds timeout(1000 * timeoutSeconds);

    Image* image = allocateImage();
    if (black) {
        std::fill(image->pixels, image->pixels + 3 * WIDTH * HEIGHT, 0);
    } else {
        renderImage(*image);
    }
    const window_test::Picture expected = window_test::windowContent(*image, WIDTH, HEIGHT);
    delete[] image->pixels;
    delete image;

    window_test::XServer server;
    const std::string serverError = server.start(640, 480);
    if (!serverError.empty()) {
        return fail(serverError);
    }
    window_test::ChildProcess program;
    window_test::ChildProcess::Launch launch;
    launch.argv.assign(argv + first + 1, argv + argc);
    launch.environment = {{"DISPLAY", server.name()}};
    launch.stdoutPath = "-";
    launch.stderrPath = "-";
    const auto start = std::chrono::steady_clock::now();
    const std::string startError = program.start(launch);
    if (!startError.empty()) {
        return fail(startError);
    }

    std::string error;
    const std::optional<Window> window = server.waitForWindow(title, timeout, program, error);
    if (!window) {
        return fail(error);
    }
    std::cerr << "window_run_and_quit: window after " << secondsSince(start) << " s\n";
    // GLUT leaves the window one pixel off the screen without a window
    // manager; the screen can only be read where it is on it.
    XMoveWindow(server.display(), *window, 20, 20);
    server.sync();
    const std::string difference = server.waitForPicture(*window, expected, timeout, program);
    if (difference.empty()) {
        std::cerr << "window_run_and_quit: picture after " << secondsSince(start) << " s\n";
    } else {
        // Quit all the same, so that a valgrind run still writes its report.
        std::cerr << "window_run_and_quit: the window did not show the expected picture: "
                  << difference << "\n";
    }
    // A few ignored keys and redraws first, so that what the event loop
    // does for them is checked too.
    server.focus(*window);
    const window_test::Key ignoredKeys[] = {
        {"w", XK_w, {}}, {"space", XK_space, {}}, {"F1", XK_F1, {}}, {"Left", XK_Left, {}}};
    for (const window_test::Key& key : ignoredKeys) {
        server.typeKey(key);
        const std::string redrawn = server.exposeAndWaitForRedraw(*window, timeout, program);
        if (!redrawn.empty()) {
            return fail("after the key " + std::string(key.name) + ": " + redrawn);
        }
    }
    server.typeKey({"q", XK_q, {}});
    const std::optional<int> status = program.waitForExit(timeout);
    if (!status) {
        return fail("still running " + std::to_string(timeoutSeconds) + " s after q");
    }
    std::cerr << "window_run_and_quit: " << window_test::describeStatus(*status) << " after "
              << secondsSince(start) << " s\n";
    if (!difference.empty()) {
        return HARNESS_FAILURE;
    }
    if (WIFEXITED(*status)) {
        return WEXITSTATUS(*status);
    }
    return 128 + (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
}
