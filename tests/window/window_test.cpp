// SPDX-License-Identifier: MIT
// GoogleTest comes before Xlib, whose macros (None, Bool, Status) would
// otherwise clash with names inside it.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "image.h"
#include "known_figures.h"
#include "program_fixture.h"
#include "x_harness.h"

// GoogleTest prints test parameters through these, instead of as raw bytes.
namespace window_test {

std::ostream& operator<<(std::ostream& out, const Key& key) { return out << key.name; }

}  // namespace window_test

namespace {

using window_test::ChildProcess;
using window_test::Key;
using window_test::Milliseconds;
using window_test::Picture;
using window_test::PICTURE_TIMEOUT;
using window_test::PLACED_X;
using window_test::PLACED_Y;
using window_test::Rgb;
using window_test::TempDirectory;
using window_test::XServer;

constexpr Milliseconds NO_DISPLAY_TIMEOUT{120000};

const Key QUIT_KEYS[] = {
    {"q", XK_q, {}},
    {"Q", XK_q, {XK_Shift_L}},
    {"Escape", XK_Escape, {}},
};

// Near misses of the quit keys among them: Control+q is the character 17,
// and the keys that GLUT reports as special keys (F1, arrows) have no handler.
const Key IGNORED_KEYS[] = {
    {"w", XK_w, {}},           {"W", XK_w, {XK_Shift_L}},
    {"a", XK_a, {}},           {"1", XK_1, {}},
    {"space", XK_space, {}},   {"Return", XK_Return, {}},
    {"Tab", XK_Tab, {}},       {"BackSpace", XK_BackSpace, {}},
    {"Delete", XK_Delete, {}}, {"Control+q", XK_q, {XK_Control_L}},
    {"F1", XK_F1, {}},         {"Left", XK_Left, {}},
};

// A run writes nothing to stderr, or exactly the text given in
// KOLVANE_TEST_ALLOWED_STDERR: the known notice that the program's GLUT
// prints where the program is started through another layer, such as
// freeglut for Windows under Wine, which sees the X display's DISPLAY. Unset,
// nothing is allowed.
bool isAllowedStderr(const std::string& text) {
    const char* allowed = std::getenv("KOLVANE_TEST_ALLOWED_STDERR");
    return text.empty() || (allowed != nullptr && *allowed != '\0' && text == allowed);
}

std::string windowListing(XServer& server) {
    std::ostringstream out;
    for (Window window : server.topLevelWindows()) {
        out << " 0x" << std::hex << window;
    }
    return out.str();
}

// Starts the built program exactly as a user would, under its own Xvfb, and
// reads back what the screen shows.
class KolvaneWindowTest : public window_test::ProgramFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        // With KOLVANE_TEST_WINDOW_MANAGER set, the window is managed by
        // openbox, as on a desktop: Wine 10 takes a new size for its window
        // only from a window manager (tools/windows/check.sh).
        const char* manager = std::getenv("KOLVANE_TEST_WINDOW_MANAGER");
        if (manager != nullptr && *manager != '\0') {
            ASSERT_NO_FATAL_FAILURE(startOpenbox());
        }
    }

    // Without a window manager GLUT leaves the window at (-1, -1), one pixel
    // off the screen; it is moved fully into view the way a manager would
    // place it, unless it is already there.
    void launchInView(const std::vector<std::string>& options = {},
                      const std::map<std::string, std::optional<std::string>>& environment = {}) {
        ChildProcess::Launch extra;
        extra.environment = environment;
        ASSERT_NO_FATAL_FAILURE(launch(options, extra));
        ASSERT_NO_FATAL_FAILURE(moveIntoView());
        server.focus(window);
    }

    // Unmapping the window takes the keyboard focus away from it, and a
    // window manager would give it back when the user clicks it; so does this.
    void press(const Key& key) {
        server.focus(window);
        server.typeKey(key);
    }

    // Paints over the window and asks for a redraw. The picture comes back
    // only if the program is still there and handles that Expose event, which
    // the server queues behind every event sent before it.
    void expectRedrawn(const std::string& context) {
        server.paintOver(window, window_test::MAGENTA);
        server.requestExpose(window);
        expectPicture(WIDTH, HEIGHT, context);
    }
};

TEST_F(KolvaneWindowTest, OpensOneTopLevelWindowTitledKolvaneOf280By280) {
    ASSERT_NO_FATAL_FAILURE(launchInView());
    EXPECT_EQ(server.topLevelWindowsTitled("Kolvane").size(), 1u);
    EXPECT_EQ(server.topLevelWindows().size(), 1u) << "top-level windows:" << windowListing(server);
    const std::optional<std::array<int, 2>> size = server.sizeOf(window);
    ASSERT_TRUE(size);
    EXPECT_EQ((*size)[0], 280);
    EXPECT_EQ((*size)[1], 280);

    // The visual GLUT chose for the window tells the display mode it asked
    // for: RGBA, double-buffered, with a depth buffer.
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(server.display(), window, &attributes), 0);
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int matches = 0;
    XVisualInfo* visual = XGetVisualInfo(server.display(), VisualIDMask, &wanted, &matches);
    ASSERT_NE(visual, nullptr);
    int rgba = 0;
    int doubleBuffered = 0;
    int depthBits = 0;
    EXPECT_EQ(glXGetConfig(server.display(), visual, GLX_RGBA, &rgba), 0);
    EXPECT_EQ(glXGetConfig(server.display(), visual, GLX_DOUBLEBUFFER, &doubleBuffered), 0);
    EXPECT_EQ(glXGetConfig(server.display(), visual, GLX_DEPTH_SIZE, &depthBits), 0);
    XFree(visual);
    EXPECT_TRUE(rgba);
    EXPECT_TRUE(doubleBuffered);
    EXPECT_GT(depthBits, 0);
}

TEST_F(KolvaneWindowTest, ScreenShowsTheRenderedImageBottomRowFirst) {
    ASSERT_NO_FATAL_FAILURE(launchInView());
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "first picture"));
    const std::optional<Picture> shown = server.grab(window);
    ASSERT_TRUE(shown);

    // The known figures count image rows from the bottom, the screen from
    // the top.
    const known::PictureFigures& known = known::knownFigures();
    ASSERT_EQ(known.pixels.size(), 4U);
    for (const known::SamplePixel& sample : known.pixels) {
        EXPECT_EQ(shown->at(sample.x, HEIGHT - 1 - sample.y), sample.colour)
            << "image pixel (" << sample.x << ", " << sample.y << ")";
    }
    std::map<Rgb, int> counts;
    for (int row = 0; row < shown->height; ++row) {
        for (int column = 0; column < shown->width; ++column) {
            ++counts[shown->at(column, row)];
        }
    }
    ASSERT_EQ(known.counts.size(), 3U);
    for (const known::ColourCount& count : known.counts) {
        EXPECT_EQ(counts[count.colour], count.count)
            << +count.colour[0] << "," << +count.colour[1] << "," << +count.colour[2];
    }
}

class QuitKeyTest : public KolvaneWindowTest, public testing::WithParamInterface<Key> {};

TEST_P(QuitKeyTest, EndsTheProgramWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(launchInView());
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "first picture"));
    press(GetParam());
    expectExit(0, std::string("after ") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitKeyTest, testing::ValuesIn(QUIT_KEYS),
                         [](const testing::TestParamInfo<Key>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KolvaneWindowTest, OtherKeysAreIgnoredAndLeaveThePicture) {
    ASSERT_NO_FATAL_FAILURE(launchInView());
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "first picture"));
    for (const Key& key : IGNORED_KEYS) {
        press(key);
        ASSERT_NO_FATAL_FAILURE(expectRedrawn(std::string("after ") + key.name));
        // The redraw came after the key press, so the key has been handled.
        ASSERT_TRUE(program.running()) << "quit on " << key.name << output();
        const std::optional<Picture> shown = server.grab(window);
        ASSERT_TRUE(shown);
        EXPECT_EQ(
            window_test::describeDifference(
                window_test::windowContent(window_test::referencePicture(), WIDTH, HEIGHT), *shown),
            "")
            << "after " << key.name;
    }
    press(QUIT_KEYS[0]);
    expectExit(0, "q after the ignored keys");
}

TEST_F(KolvaneWindowTest, WholeRunWritesNothingAndCreatesNoFiles) {
    ASSERT_NO_FATAL_FAILURE(launchInView());
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "first picture"));
    for (const Key& key : IGNORED_KEYS) {
        press(key);
    }
    XResizeWindow(server.display(), window, 400, 300);
    ASSERT_NO_FATAL_FAILURE(expectPicture(400, 300, "enlarged"));
    XResizeWindow(server.display(), window, WIDTH, HEIGHT);
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "size restored"));
    ASSERT_NO_FATAL_FAILURE(expectRedrawn("redraw"));
    press(QUIT_KEYS[0]);
    ASSERT_NO_FATAL_FAILURE(expectExit(0, "q"));

    EXPECT_EQ(window_test::readFile(scratch.path() + "/stdout"), "");
    const std::string errors = window_test::readFile(scratch.path() + "/stderr");
    EXPECT_TRUE(isAllowedStderr(errors)) << "stderr: " << testing::PrintToString(errors);
    std::vector<std::string> created;
    for (const auto& entry : std::filesystem::directory_iterator(workingDirectory)) {
        created.push_back(entry.path().filename().string());
    }
    EXPECT_TRUE(created.empty()) << "created in the working directory: "
                                 << testing::PrintToString(created);
}

// Each way of taking the window off the screen and giving it back; the
// server keeps no copy of the window's contents, so only a redraw by the
// program can bring the picture back.
struct Disturbance {
    const char* name;
    // Returns a window the test owns and has to destroy to undo it, or None.
    Window (*hide)(XServer& server, Window window);
    void (*reveal)(XServer& server, Window window, Window cover);
};

const Disturbance DISTURBANCES[] = {
    {"UnmapAndMap",
     [](XServer& server, Window window) {
         XUnmapWindow(server.display(), window);
         server.sync();
         return static_cast<Window>(None);
     },
     [](XServer& server, Window window, Window /*cover*/) {
         XMapWindow(server.display(), window);
         server.sync();
     }},
    {"CoverAndUncover",
     [](XServer& server, Window window) {
         const std::array<int, 2> position =
             server.positionOf(window).value_or(std::array<int, 2>{PLACED_X, PLACED_Y});
         return server.cover(position[0] - 10, position[1] - 10, WIDTH + 20, HEIGHT + 20,
                             window_test::MAGENTA);
     },
     [](XServer& server, Window /*window*/, Window cover) {
         XDestroyWindow(server.display(), cover);
         server.sync();
     }},
    {"PartlyCoverAndUncover",
     [](XServer& server, Window window) {
         const std::array<int, 2> position =
             server.positionOf(window).value_or(std::array<int, 2>{PLACED_X, PLACED_Y});
         return server.cover(position[0] + 100, position[1] + 50, 100, 100, window_test::MAGENTA);
     },
     [](XServer& server, Window /*window*/, Window cover) {
         XDestroyWindow(server.display(), cover);
         server.sync();
     }},
};

std::ostream& operator<<(std::ostream& out, const Disturbance& disturbance) {
    return out << disturbance.name;
}

class RedrawTest : public KolvaneWindowTest, public testing::WithParamInterface<Disturbance> {};

TEST_P(RedrawTest, PictureComesBackIdentical) {
    ASSERT_NO_FATAL_FAILURE(launchInView());
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "first picture"));
    const std::array<int, 2> position = server.positionOf(window).value();
    const Picture picture =
        window_test::windowContent(window_test::referencePicture(), WIDTH, HEIGHT);

    for (int round = 1; round <= 3; ++round) {
        const Window cover = GetParam().hide(server, window);
        const std::optional<Picture> hidden =
            server.grabScreen(position[0], position[1], WIDTH, HEIGHT);
        ASSERT_TRUE(hidden);
        ASSERT_NE(window_test::describeDifference(picture, *hidden), "")
            << "the picture is still on the screen while hidden, round " << round;
        GetParam().reveal(server, window, cover);
        ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "round " + std::to_string(round)));
    }
    press(QUIT_KEYS[0]);
    expectExit(0, "q after the redraws");
}

INSTANTIATE_TEST_SUITE_P(Ways, RedrawTest, testing::ValuesIn(DISTURBANCES),
                         [](const testing::TestParamInfo<Disturbance>& info) {
                             return std::string(info.param.name);
                         });

// GLUT's default reshape only changes the viewport; the projection stays at
// 280 x 280, so the picture keeps its size and its lower-left corner. The
// sizes are larger and smaller than the picture each way, and ones that
// Windows gives a window with a title bar too: it keeps such a window at
// least its minimum tracking size (115 pixels wide under Wine 10).
TEST_F(KolvaneWindowTest, ResizedWindowShowsThePictureUnscaledAtTheLowerLeft) {
    ASSERT_NO_FATAL_FAILURE(launchInView());
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "first picture"));
    const std::array<int, 2> sizes[] = {{400, 300}, {160, 120}, {280, 280}, {150, 350}};
    for (const std::array<int, 2>& size : sizes) {
        XResizeWindow(server.display(), window, static_cast<unsigned int>(size[0]),
                      static_cast<unsigned int>(size[1]));
        server.sync();
        ASSERT_NO_FATAL_FAILURE(
            expectPicture(size[0], size[1],
                          "resized to " + std::to_string(size[0]) + "x" + std::to_string(size[1])));
    }
}

struct GlutOptions {
    const char* name;
    std::vector<std::string> options;  // "DISPLAY" stands for the test's server
    bool unsetDisplay;
    std::optional<std::array<int, 2>> position;
};

// GLUT takes the position from -geometry, but the program sets its window
// size after glutInit, and in GLUT that call wins over the size given there:
// the window stays 280 x 280. A negative offset is the distance from the
// screen's right or bottom edge (640 x 480 here) to the window's, so it is
// measured with the window's 280, whatever size the option gives: smaller,
// larger than the screen, or one side only.
const GlutOptions GLUT_OPTIONS[] = {
    {"Geometry", {"-geometry", "300x300+10+10"}, false, std::array<int, 2>{10, 10}},
    {"GeometryPositionOnly", {"-geometry", "+30+40"}, false, std::array<int, 2>{30, 40}},
    {"GeometryTinySizeTopLeft", {"-geometry", "1x1+30+40"}, false, std::array<int, 2>{30, 40}},
    {"GeometryBottomRightCorner", {"-geometry", "-0-0"}, false, std::array<int, 2>{360, 200}},
    {"GeometryOffBottomRight", {"-geometry", "-10-10"}, false, std::array<int, 2>{350, 190}},
    {"GeometryBottomLeftCorner", {"-geometry", "+0-0"}, false, std::array<int, 2>{0, 200}},
    {"GeometryTopRightCorner", {"-geometry", "-0+0"}, false, std::array<int, 2>{360, 0}},
    {"GeometryLeftAndBottom", {"-geometry", "+25-15"}, false, std::array<int, 2>{25, 185}},
    {"GeometryWidthOnlyBottomRight", {"-geometry", "300-0-0"}, false, std::array<int, 2>{360, 200}},
    {"GeometryLastOneCounts",
     {"-geometry", "+30+40", "-geometry", "-0-0"},
     false,
     std::array<int, 2>{360, 200}},
    {"GeometrySizedBottomRight", {"-geometry", "280x280-0-0"}, false, std::array<int, 2>{360, 200}},
    {"GeometryOtherSizeBottomRight",
     {"-geometry", "300x300-0-0"},
     false,
     std::array<int, 2>{360, 200}},
    {"GeometryTinySizeBottomRight", {"-geometry", "1x1-0-0"}, false, std::array<int, 2>{360, 200}},
    {"GeometrySmallSizeOffBottomRight",
     {"-geometry", "10x10-5-5"},
     false,
     std::array<int, 2>{355, 195}},
    {"GeometryLargerThanTheScreenBottomRight",
     {"-geometry", "900x900-0-0"},
     false,
     std::array<int, 2>{360, 200}},
    {"GeometrySizeAfterEqualsSign",
     {"-geometry", "=10x10-5-5"},
     false,
     std::array<int, 2>{355, 195}},
    {"GeometrySmallSizeRightAndTop",
     {"-geometry", "10x10-20+30"},
     false,
     std::array<int, 2>{340, 30}},
    {"GeometryLargeSizeLeftAndBottom",
     {"-geometry", "900x900+20-30"},
     false,
     std::array<int, 2>{20, 170}},
    {"DisplayInsteadOfTheEnvironment", {"-display", "DISPLAY"}, true, std::nullopt},
};

std::ostream& operator<<(std::ostream& out, const GlutOptions& options) {
    return out << options.name;
}

class GlutOptionTest : public KolvaneWindowTest, public testing::WithParamInterface<GlutOptions> {};

TEST_P(GlutOptionTest, IsTakenByGlut) {
    std::vector<std::string> options = GetParam().options;
    for (std::string& option : options) {
        if (option == "DISPLAY") {
            option = server.name();
        }
    }
    std::map<std::string, std::optional<std::string>> environment;
    if (GetParam().unsetDisplay) {
        environment["DISPLAY"] = std::nullopt;
    }
    ASSERT_NO_FATAL_FAILURE(launchInView(options, environment));
    if (GetParam().position) {
        EXPECT_EQ(server.positionOf(window), GetParam().position);
    }
    EXPECT_EQ(server.sizeOf(window), (std::array<int, 2>{WIDTH, HEIGHT}));
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, GetParam().name));
    press(QUIT_KEYS[0]);
    expectExit(0, "q");
}

INSTANTIATE_TEST_SUITE_P(Options, GlutOptionTest, testing::ValuesIn(GLUT_OPTIONS),
                         [](const testing::TestParamInfo<GlutOptions>& info) {
                             return std::string(info.param.name);
                         });

struct IgnoredArguments {
    const char* name;
    std::vector<std::string> arguments;
    // Where a GLUT option among them puts the window.
    std::optional<std::array<int, 2>> position;
};

std::ostream& operator<<(std::ostream& out, const IgnoredArguments& ignored) {
    return out << ignored.name;
}

// The program has no options of its own, and GLUT passes over what it does
// not know, a -geometry it cannot read among them: the README and the
// manual page say that such arguments are ignored, and the window opens as
// usual, says nothing and quits as usual; a GLUT option beside them still
// counts.
const IgnoredArguments IGNORED_ARGUMENTS[] = {
    {"Help", {"--help"}, std::nullopt},
    {"ShortHelp", {"-h"}, std::nullopt},
    {"UnknownOption", {"--bogus"}, std::nullopt},
    {"Word", {"picture.png"}, std::nullopt},
    {"UnreadableGeometry", {"-geometry", "large"}, std::nullopt},
    {"BesideAGlutOption", {"--bogus", "-geometry", "+30+40", "--help"}, std::array<int, 2>{30, 40}},
};

class IgnoredArgumentTest : public KolvaneWindowTest,
                            public testing::WithParamInterface<IgnoredArguments> {};

TEST_P(IgnoredArgumentTest, OpensTheWindowAsUsual) {
    ASSERT_NO_FATAL_FAILURE(launchInView(GetParam().arguments));
    if (GetParam().position) {
        EXPECT_EQ(server.positionOf(window), GetParam().position);
    }
    EXPECT_EQ(server.sizeOf(window), (std::array<int, 2>{WIDTH, HEIGHT}));
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, GetParam().name));
    press(QUIT_KEYS[0]);
    ASSERT_NO_FATAL_FAILURE(expectExit(0, "q"));
    EXPECT_EQ(window_test::readFile(scratch.path() + "/stdout"), "");
    const std::string errors = window_test::readFile(scratch.path() + "/stderr");
    EXPECT_TRUE(isAllowedStderr(errors)) << "stderr: " << testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(Arguments, IgnoredArgumentTest, testing::ValuesIn(IGNORED_ARGUMENTS),
                         [](const testing::TestParamInfo<IgnoredArguments>& info) {
                             return std::string(info.param.name);
                         });

// Keys come in bursts between the Expose events, and each Expose is sent as
// soon as the program has redrawn for the one before: GLUT merges Expose
// events that are already queued into one redraw, so this makes every one of
// them a redraw of its own, and a leak per redraw shows. The burst runs three
// times and the least growth counts: a leak grows the program in every burst,
// while memory that the libraries touch once, late (seen now and then under
// load, a few hundred KiB at once), grows it in one burst only.
TEST_F(KolvaneWindowTest, SurvivesABurstOfKeysAndRedrawRequests) {
    constexpr int BURSTS = 3;
    constexpr int KEY_PRESSES = 5000;
    constexpr int EXPOSES = 1000;
    constexpr int KEYS_PER_EXPOSE = KEY_PRESSES / EXPOSES;
    constexpr long RESIDENT_GROWTH_LIMIT_KIB = 64;

    ASSERT_NO_FATAL_FAILURE(launchInView());
    ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, "first picture"));
    // One of each first, so that what the first key press or redraw sets up
    // once is not counted as growth.
    for (const Key& key : IGNORED_KEYS) {
        press(key);
    }
    ASSERT_NO_FATAL_FAILURE(expectRedrawn("warm-up"));

    server.focus(window);
    long leastGrowth = 0;
    for (int burst = 1; burst <= BURSTS; ++burst) {
        const long before = program.residentKib();
        ASSERT_GT(before, 0);
        int sent = 0;
        for (int expose = 0; expose < EXPOSES; ++expose) {
            for (int key = 0; key < KEYS_PER_EXPOSE; ++key, ++sent) {
                server.typeKey(IGNORED_KEYS[sent % std::size(IGNORED_KEYS)]);
            }
            const std::string redrawn =
                server.exposeAndWaitForRedraw(window, PICTURE_TIMEOUT, program);
            ASSERT_EQ(redrawn, "") << "burst " << burst << ", Expose " << expose + 1 << " after "
                                   << sent << " key presses" << output();
        }
        // Every key press came before the last redraw, so all have been handled.
        const long after = program.residentKib();
        std::cout << "resident memory before burst " << burst << " of " << sent
                  << " key presses and " << EXPOSES << " redraws: " << before
                  << " KiB, after: " << after << " KiB\n";
        RecordProperty("ResidentKibGrowth" + std::to_string(burst),
                       static_cast<int>(after - before));
        if (burst == 1 || after - before < leastGrowth) {
            leastGrowth = after - before;
        }
    }
    EXPECT_LT(leastGrowth, RESIDENT_GROWTH_LIMIT_KIB);

    ASSERT_NO_FATAL_FAILURE(expectRedrawn("after the burst"));
    press(QUIT_KEYS[0]);
    expectExit(0, "q after the burst");
}

// A display number that no server on this machine uses: no socket, no lock
// file, no abstract socket.
std::string unusedDisplay() {
    std::ifstream sockets("/proc/net/unix");
    const std::string listing((std::istreambuf_iterator<char>(sockets)),
                              std::istreambuf_iterator<char>());
    for (int number = 999; number > 100; --number) {
        const std::string suffix = "X" + std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/" + suffix) &&
            !std::filesystem::exists("/tmp/." + suffix + "-lock") &&
            listing.find("/tmp/.X11-unix/" + suffix + "\n") == std::string::npos) {
            return ":" + std::to_string(number);
        }
    }
    return ":999";
}

struct NoDisplay {
    const char* name;
    bool unset;
};

std::ostream& operator<<(std::ostream& out, const NoDisplay& noDisplay) {
    return out << noDisplay.name;
}

class NoDisplayTest : public testing::TestWithParam<NoDisplay> {};

TEST_P(NoDisplayTest, ExitsNonZeroInsteadOfWaiting) {
    TempDirectory scratch;
    ASSERT_FALSE(scratch.path().empty());
    ChildProcess program;
    ChildProcess::Launch launch;
    launch.argv = window_test::kolvaneCommand();
    launch.environment["DISPLAY"] =
        GetParam().unset ? std::nullopt : std::optional<std::string>(unusedDisplay());
    launch.workingDirectory = scratch.path();
    launch.stderrPath = scratch.path() + ".stderr";
    ASSERT_EQ(program.start(launch), "");
    const std::optional<int> status = program.waitForExit(NO_DISPLAY_TIMEOUT);
    const std::string message = window_test::readFile(launch.stderrPath);
    std::filesystem::remove(launch.stderrPath);
    ASSERT_TRUE(status) << "still running after " << NO_DISPLAY_TIMEOUT.count() << " ms";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0)
        << window_test::describeStatus(*status);
    std::cout << "DISPLAY " << (GetParam().unset ? "unset" : *launch.environment["DISPLAY"]) << ": "
              << window_test::describeStatus(*status) << ", stderr: " << message;
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         testing::Values(NoDisplay{"Unset", true}, NoDisplay{"Missing", false}),
                         [](const testing::TestParamInfo<NoDisplay>& info) {
                             return std::string(info.param.name);
                         });

struct Mistake {
    const char* name;
    // "UNUSED" stands for a display that no server has, here and in the
    // message.
    std::vector<std::string> arguments;
    // What GLUT says, in the words of freeglut 3.4.
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const Mistake& mistake) { return out << mistake.name; }

// The mistakes that the README and the manual page say end the program with
// status 1 and GLUT's message, though a display of the test's own is there.
const Mistake MISTAKES[] = {
    {"DisplayWithoutItsName", {"-display"}, "-display parameter must be followed by display name"},
    {"GeometryWithoutItsValue",
     {"-geometry"},
     "-geometry parameter must be followed by window geometry settings"},
    {"AfterIgnoredArguments",
     {"--bogus", "-geometry", "+30+40", "-display"},
     "-display parameter must be followed by display name"},
    {"DisplayThatCannotBeOpened", {"-display", "UNUSED"}, "failed to open display 'UNUSED'"},
};

class MistakeTest : public window_test::ProgramFixture,
                    public testing::WithParamInterface<Mistake> {};

TEST_P(MistakeTest, EndsWithStatusOneAndGlutsMessage) {
    const std::string unused = unusedDisplay();
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        if (argument == "UNUSED") {
            argument = unused;
        }
    }
    std::string message = GetParam().message;
    if (const std::size_t at = message.find("UNUSED"); at != std::string::npos) {
        message.replace(at, std::string("UNUSED").size(), unused);
    }
    ASSERT_NO_FATAL_FAILURE(start(arguments));
    ASSERT_NO_FATAL_FAILURE(expectExit(1, GetParam().name));
    const std::string errors = window_test::readFile(scratch.path() + "/stderr");
    EXPECT_NE(errors.find(message), std::string::npos)
        << "stderr: " << testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, MistakeTest, testing::ValuesIn(MISTAKES),
                         [](const testing::TestParamInfo<Mistake>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
