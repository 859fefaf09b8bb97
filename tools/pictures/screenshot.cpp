// SPDX-License-Identifier: MIT
// The README's picture (docs/kolvane.png) and the menu icons
// (packaging/icons/kolvane-<size>.png) from the real window: starts this
// build's kolvane in a private Xvfb server, waits until the window shows the
// picture this build renders, reads the window back from the screen and makes
// the icons from that capture with the project's own crop, area average and
// rounded-corner mask. KOLVANE_TEST_PROGRAM starts another program instead,
// as in the window tests (the installed package's, in a fresh root).
//
//   kolvane_screenshot write ROOT   writes the files under ROOT
//   kolvane_screenshot check ROOT   compares the files under ROOT with a fresh
//                                   capture by decoded pixels, size and mode,
//                                   and fails on any difference, on a missing
//                                   icon and on an icon of another size
//
// tools/screenshot.sh runs the first; the test screenshot.committed the second.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "icon.h"
#include "image.h"
#include "raster.h"
#include "render.h"
#include "x_harness.h"

namespace {

using window_test::ChildProcess;
using window_test::Milliseconds;
using window_test::XServer;

constexpr int ICON_SIZES[] = {KOLVANE_ICON_SIZES};
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
// Generous: on a loaded two-core machine Mesa's software renderer shares the
// CPU with other tests. A passing run waits only as long as it takes.
constexpr Milliseconds WINDOW_TIMEOUT{20000};
constexpr Milliseconds PICTURE_TIMEOUT{20000};

const char* const SCREENSHOT = "docs/kolvane.png";
const char* const ICON_FOLDER = "packaging/icons";

std::string iconPath(int size) {
    return std::string(ICON_FOLDER) + "/kolvane-" + std::to_string(size) + ".png";
}

// The window as the screen shows it once it shows this build's picture, or
// an empty raster and the reason.
pictures::Raster captureWindow(std::string& error) {
    XServer server;
    error = server.start(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!error.empty()) {
        error = "cannot start Xvfb: " + error;
        return {};
    }
    window_test::TempDirectory scratch;
    ChildProcess program;
    ChildProcess::Launch launch;
    // Without a window manager GLUT leaves the window at (-1, -1), one pixel
    // off the screen, where its first row and column could not be read.
    launch.argv = window_test::programCommand(KOLVANE_PROGRAM);
    launch.argv.insert(launch.argv.end(), {"-geometry", "+0+0"});
    launch.environment = {{"DISPLAY", server.name()}};
    launch.stderrPath = scratch.path() + "/stderr";
    error = program.start(launch);
    if (!error.empty()) {
        return {};
    }
    const std::optional<Window> window =
        server.waitForWindow("Kolvane", WINDOW_TIMEOUT, program, error);
    const auto programOutput = [&] {
        return "\nprogram stderr: [" + window_test::readFile(scratch.path() + "/stderr") + "]";
    };
    if (!window) {
        error += programOutput();
        return {};
    }
    Image* image = allocateImage();
    renderImage(*image);
    const window_test::Picture expected = window_test::windowContent(*image, WIDTH, HEIGHT);
    delete[] image->pixels;
    delete image;
    error = server.waitForPicture(*window, expected, PICTURE_TIMEOUT, program);
    if (!error.empty()) {
        error = "the window did not show this build's picture: " + error + programOutput();
        return {};
    }
    const std::optional<window_test::Picture> shown = server.grab(*window);
    if (!shown) {
        error = "cannot read the window back from the screen";
        return {};
    }
    return {shown->width, shown->height, 3, shown->rgb};
}

struct Output {
    std::string path;
    pictures::Raster raster;
};

std::vector<Output> outputsOf(const pictures::Raster& window) {
    std::vector<Output> outputs{{SCREENSHOT, window}};
    for (int size : ICON_SIZES) {
        outputs.push_back({iconPath(size), pictures::makeIcon(window, size)});
    }
    return outputs;
}

int write(const std::filesystem::path& root, const std::vector<Output>& outputs) {
    for (const Output& output : outputs) {
        const std::filesystem::path path = root / output.path;
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        if (!pictures::writePng(path.string(), output.raster, error)) {
            std::fprintf(stderr, "screenshot: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return 0;
}

int check(const std::filesystem::path& root, const std::vector<Output>& outputs) {
    int failures = 0;
    for (const Output& output : outputs) {
        pictures::Raster committed;
        std::string error;
        if (!pictures::readPng((root / output.path).string(), committed, error)) {
            std::fprintf(stderr, "screenshot: %s\n", error.c_str());
            ++failures;
            continue;
        }
        const std::string difference = pictures::describeDifference(output.raster, committed);
        if (!difference.empty()) {
            std::fprintf(stderr, "screenshot: %s is not what the window shows now: %s\n",
                         output.path.c_str(), difference.c_str());
            ++failures;
        }
    }
    std::set<std::string> expected;
    for (int size : ICON_SIZES) {
        expected.insert(iconPath(size));
    }
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator(root / ICON_FOLDER, listing)) {
        const std::string name = std::string(ICON_FOLDER) + "/" + entry.path().filename().string();
        if (expected.count(name) == 0) {
            std::fprintf(stderr, "screenshot: %s is not one of the icons that are made\n",
                         name.c_str());
            ++failures;
        }
    }
    if (failures > 0) {
        std::fprintf(stderr,
                     "screenshot: make them again with 'bash tools/screenshot.sh', look at them "
                     "and commit them\n");
        return 1;
    }
    std::printf("screenshot: the %zu committed pictures are what the window shows now\n",
                outputs.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool writing = argc == 3 && std::strcmp(argv[1], "write") == 0;
    const bool checking = argc == 3 && std::strcmp(argv[1], "check") == 0;
    if (!writing && !checking) {
        std::fprintf(stderr, "usage: %s write|check ROOT\n", argv[0]);
        return 2;
    }
    std::string error;
    const pictures::Raster window = captureWindow(error);
    if (!error.empty()) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
    }
    const std::vector<Output> outputs = outputsOf(window);
    return writing ? write(argv[2], outputs) : check(argv[2], outputs);
}
