// SPDX-License-Identifier: MIT
#include "program_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace window_test {

std::vector<std::string> kolvaneCommand() { return programCommand(KOLVANE_PROGRAM); }

// The rules go into the applications element as raw XML, unescaped, so a caller passes whole
// elements; an empty string leaves the element empty. The literal starts right after the opening
// parenthesis because an XML declaration may have nothing before it, not even a newline.
std::string openboxConfig(const std::string& rules) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name></theme>
  <desktops><number>1</number></desktops>
  <applications>)" +
           rules + R"(</applications>
</openbox_config>
)";
}

void ProgramFixture::SetUp() {
    ASSERT_FALSE(scratch.path().empty());
    workingDirectory = scratch.path() + "/cwd";
    std::filesystem::create_directory(workingDirectory);
    // Reads screens and watchedScreen, so a derived fixture that changes them does so before
    // calling this SetUp.
    ASSERT_EQ(server.start(SCREEN_WIDTH, SCREEN_HEIGHT, screens, watchedScreen), "")
        << "cannot start Xvfb";
}

void ProgramFixture::startOpenbox(const std::string& rules) {
    const std::string config = scratch.path() + "/rc.xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before openbox is started on it.
    std::ofstream(config) << openboxConfig(rules);
    ASSERT_EQ(server.startWindowManager(config), "");
}

void ProgramFixture::start(const std::vector<std::string>& options, ChildProcess::Launch extra) {
    ChildProcess::Launch& launch = extra;
    launch.argv = kolvaneCommand();
    launch.argv.insert(launch.argv.end(), options.begin(), options.end());
    // emplace keeps an entry that is already there, so a DISPLAY given in extra wins over the
    // server's name; assigning with [] would overwrite it.
    launch.environment.emplace("DISPLAY", server.name());
    launch.workingDirectory = workingDirectory;
    if (std::find(launch.closedFds.begin(), launch.closedFds.end(), STDOUT_FILENO) ==
        launch.closedFds.end()) {
        launch.stdoutPath = scratch.path() + "/stdout";
    }
    if (std::find(launch.closedFds.begin(), launch.closedFds.end(), STDERR_FILENO) ==
        launch.closedFds.end()) {
        launch.stderrPath = scratch.path() + "/stderr";
    }
    ASSERT_EQ(program.start(launch), "");
}

void ProgramFixture::launch(const std::vector<std::string>& options, ChildProcess::Launch extra) {
    // A fatal assertion inside start only returns from start. Without this wrapper a failed start
    // would go on to wait for a window that cannot come.
    ASSERT_NO_FATAL_FAILURE(start(options, std::move(extra)));
    std::string error;
    const std::optional<Window> found =
        server.waitForWindow("Kolvane", WINDOW_TIMEOUT, program, error);
    ASSERT_TRUE(found) << error << output();
    window = *found;
}

void ProgramFixture::moveIntoView() {
    const std::optional<std::array<int, 2>> position = server.positionOf(window);
    const std::optional<std::array<int, 2>> size = server.sizeOf(window);
    ASSERT_TRUE(position && size);
    // Touching the right or bottom edge still counts as on the screen: a window 280 wide at x =
    // 360 ends at 640 and stays, at x = 361 it is moved.
    if ((*position)[0] < 0 || (*position)[1] < 0 || (*position)[0] + (*size)[0] > SCREEN_WIDTH ||
        (*position)[1] + (*size)[1] > SCREEN_HEIGHT) {
        XMoveWindow(server.display(), window, PLACED_X, PLACED_Y);
        server.sync();
    }
}

void ProgramFixture::expectPicture(int width, int height, const std::string& context) {
    const std::string difference = server.waitForPicture(
        window, windowContent(referencePicture(), width, height), PICTURE_TIMEOUT, program);
    ASSERT_EQ(difference, "") << context << output();
}

void ProgramFixture::expectExit(int status, const std::string& context) {
    const std::optional<int> ended = program.waitForExit(EXIT_TIMEOUT);
    ASSERT_TRUE(ended) << context << ": still running after " << EXIT_TIMEOUT.count() << " ms"
                       << output();
    // The value is a raw wait status, so death by a signal fails here whatever status was
    // expected.
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == status)
        << context << ": " << describeStatus(*ended) << output();
}

std::string ProgramFixture::output() const { return programOutput(scratch.path()); }

}  // namespace window_test
