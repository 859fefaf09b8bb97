// SPDX-License-Identifier: MIT
// How the program's X11 window fits into a desktop: its class and icons as a
// window manager and a dock see them, where -geometry puts it under a window
// manager, what ends it, and the process it runs in (closed standard
// descriptors, an address-space limit, the screen a display name names). Each
// test starts the real program
// under its own Xvfb, with openbox where the window manager's view is what
// is tested.

// GoogleTest comes before Xlib, whose macros (None, Bool, Status) would
// otherwise clash with names inside it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "image.h"
#include "program_fixture.h"
#include "x_harness.h"

namespace {

using window_test::ChildProcess;
using window_test::Milliseconds;
using window_test::SCREEN_HEIGHT;
using window_test::SCREEN_WIDTH;
using window_test::WINDOW_TIMEOUT;
using window_test::XServer;

constexpr Milliseconds TOOL_TIMEOUT{120000};

// The names a desktop matches the window by, written here rather than read
// from the program: instance and class of WM_CLASS.
constexpr char INSTANCE[] = "kolvane";
constexpr char CLASS[] = "Kolvane";

// Puts the frame's top-left corner at (77, 33), where openbox would never
// place a new window by itself.
constexpr int RULE_X = 77;
constexpr int RULE_Y = 33;
const std::string PLACING_RULE = std::string("<application name=\"") + INSTANCE + "\" class=\"" +
                                 CLASS + "\"><position force=\"yes\"><x>" + std::to_string(RULE_X) +
                                 "</x><y>" + std::to_string(RULE_Y) +
                                 "</y></position></application>";

class DesktopTest : public window_test::ProgramFixture {
protected:
    void expectPictureInView() {
        ASSERT_NO_FATAL_FAILURE(moveIntoView());
        ASSERT_NO_FATAL_FAILURE(expectPicture(WIDTH, HEIGHT, ""));
    }

    void quitAndExpectStatusZero() {
        server.focus(window);
        server.typeKey({"q", XK_q, {}});
        expectExit(0, "after q");
    }

    std::string stderrText() const { return window_test::readFile(scratch.path() + "/stderr"); }

    // Left, right, top and bottom, as the window manager reports them.
    std::array<long, 4> frameExtents() {
        const std::vector<unsigned long> extents =
            server.cardinalProperty(window, "_NET_FRAME_EXTENTS");
        if (extents.size() != 4) {
            ADD_FAILURE() << "_NET_FRAME_EXTENTS has " << extents.size() << " values";
            return {};
        }
        return {static_cast<long>(extents[0]), static_cast<long>(extents[1]),
                static_cast<long>(extents[2]), static_cast<long>(extents[3])};
    }

    // What a command-line tool prints when run against the test's server.
    std::string runTool(const std::vector<std::string>& argv) {
        ChildProcess tool;
        ChildProcess::Launch launch;
        launch.argv = argv;
        launch.environment = {{"DISPLAY", server.name()}};
        launch.stdoutPath = scratch.path() + "/tool.out";
        EXPECT_EQ(tool.start(launch), "");
        const std::optional<int> status = tool.waitForExit(TOOL_TIMEOUT);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << argv[0] << (status ? " " + window_test::describeStatus(*status) : " hangs");
        return window_test::readFile(launch.stdoutPath);
    }
};

// wmctrl reads the class as a dock does; the rule shows that openbox, which
// reads it once when the window maps, saw it then.
TEST_F(DesktopTest, WindowManagerKnowsTheWindowByItsClassFromTheStart) {
    ASSERT_NO_FATAL_FAILURE(startOpenbox(PLACING_RULE));
    ASSERT_NO_FATAL_FAILURE(launch());
    std::ostringstream id;
    id << "0x" << std::hex << std::setw(8) << std::setfill('0') << window;
    const std::string listing = runTool({"wmctrl", "-lx"});
    std::istringstream lines(listing);
    std::string line;
    std::string listed;
    while (std::getline(lines, line)) {
        if (line.rfind(id.str(), 0) == 0) {
            std::istringstream words(line);
            std::string windowId;
            std::string desktop;
            words >> windowId >> desktop >> listed;
        }
    }
    EXPECT_EQ(listed, std::string(INSTANCE) + "." + CLASS) << "wmctrl -lx:\n" << listing;
    const std::optional<std::array<int, 2>> position = server.positionOf(window);
    ASSERT_TRUE(position);
    const std::array<long, 4> extents = frameExtents();
    EXPECT_EQ((std::array<long, 2>{(*position)[0] - extents[0], (*position)[1] - extents[2]}),
              (std::array<long, 2>{RULE_X, RULE_Y}))
        << "openbox did not apply its rule for the class " << CLASS;
    ASSERT_NO_FATAL_FAILURE(expectPictureInView());
    quitAndExpectStatusZero();
}

// A dock matches the window to its menu entry by the entry's StartupWMClass.
TEST_F(DesktopTest, DesktopFileNamesTheWindowsClass) {
    std::ifstream desktopFile(KOLVANE_DESKTOP_FILE);
    ASSERT_TRUE(desktopFile) << KOLVANE_DESKTOP_FILE;
    std::vector<std::string> named;
    for (std::string line; std::getline(desktopFile, line);) {
        if (line.rfind("StartupWMClass=", 0) == 0) {
            named.push_back(line.substr(std::string("StartupWMClass=").size()));
        }
    }
    ASSERT_NO_FATAL_FAILURE(launch());
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(server.display(), window, &hint), 0) << "the window has no WM_CLASS";
    const std::string instance = hint.res_name != nullptr ? hint.res_name : "";
    const std::string windowClass = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    EXPECT_EQ(instance, INSTANCE);
    EXPECT_EQ(windowClass, CLASS);
    EXPECT_EQ(named, std::vector<std::string>{windowClass});
}

struct Icon {
    unsigned long width = 0;
    unsigned long height = 0;
    std::vector<std::uint32_t> argb;

    bool operator==(const Icon& other) const {
        return width == other.width && height == other.height && argb == other.argb;
    }
};

std::ostream& operator<<(std::ostream& out, const Icon& icon) {
    return out << icon.width << "x" << icon.height;
}

// Decoded here with libpng, as 0xAARRGGBB, top row first.
std::optional<Icon> readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    Icon icon{image.width, image.height, {}};
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        icon.argb.push_back(std::uint32_t{bytes[at + 3]} << 24 | std::uint32_t{bytes[at]} << 16 |
                            std::uint32_t{bytes[at + 1]} << 8 | bytes[at + 2]);
    }
    return icon;
}

// The sizes a taskbar or dock shows, and no larger: they take those from the
// installed hicolor icons, and every pixel here is in the executable and is
// sent to the server at every start.
constexpr unsigned long WINDOW_ICON_SIZES[] = {16, 22, 24, 32, 48, 64};
// 16 * 16 + 22 * 22 + 24 * 24 + 32 * 32 + 48 * 48 + 64 * 64.
constexpr std::size_t WINDOW_ICON_PIXELS = 8740;

TEST_F(DesktopTest, WindowCarriesThePackagedIconsOf16To64PixelsPixelForPixel) {
    std::map<unsigned long, Icon> packaged;
    for (const auto& entry : std::filesystem::directory_iterator(KOLVANE_ICON_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("kolvane-", 0) == 0 && entry.path().extension() == ".png") {
            const Icon icon = readPng(entry.path().string()).value_or(Icon{});
            ASSERT_NE(icon.width, 0U) << entry.path();
            packaged[icon.width] = icon;
        }
    }
    // The menu keeps its larger sizes, up to 256 pixels.
    ASSERT_EQ(packaged.size(), 8U);
    ASSERT_EQ(packaged.rbegin()->first, 256U);

    ASSERT_NO_FATAL_FAILURE(launch());
    const std::vector<unsigned long> property = server.cardinalProperty(window, "_NET_WM_ICON");
    std::vector<Icon> shown;
    std::size_t pixels = 0;
    for (std::size_t at = 0; at + 2 <= property.size();) {
        Icon icon{property[at], property[at + 1], {}};
        const std::size_t count = icon.width * icon.height;
        ASSERT_LE(at + 2 + count, property.size()) << "a truncated icon of " << icon;
        for (std::size_t i = 0; i < count; ++i) {
            icon.argb.push_back(static_cast<std::uint32_t>(property[at + 2 + i]));
        }
        shown.push_back(icon);
        pixels += count;
        at += 2 + count;
    }
    std::sort(shown.begin(), shown.end(),
              [](const Icon& a, const Icon& b) { return a.width < b.width; });
    ASSERT_EQ(shown.size(), std::size(WINDOW_ICON_SIZES))
        << "_NET_WM_ICON: " << testing::PrintToString(shown);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const unsigned long size = WINDOW_ICON_SIZES[i];
        ASSERT_EQ(packaged.count(size), 1U) << "no packaged icon of " << size << " pixels";
        EXPECT_TRUE(shown[i] == packaged[size]) << shown[i] << " differs from " << packaged[size];
    }
    EXPECT_EQ(pixels, WINDOW_ICON_PIXELS);
    EXPECT_EQ(property.size(), WINDOW_ICON_PIXELS + 2 * std::size(WINDOW_ICON_SIZES));
}

struct Placement {
    const char* name;
    const char* geometry;
    // Where the window manager's frame must touch the screen: the distance
    // from its left, right, top or bottom edge to the screen's, or nothing
    // where the option does not say.
    std::optional<int> left;
    std::optional<int> right;
    std::optional<int> top;
    std::optional<int> bottom;
};

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
    return out << placement.name;
}

const Placement PLACEMENTS[] = {
    {"BottomRightCorner", "-0-0", std::nullopt, 0, std::nullopt, 0},
    {"OffTheBottomRight", "-10-20", std::nullopt, 10, std::nullopt, 20},
    {"BottomLeftCorner", "+0-0", 0, std::nullopt, std::nullopt, 0},
    {"TopRightCorner", "-0+0", std::nullopt, 0, 0, std::nullopt},
    {"SizedBottomRight", "280x280-5-5", std::nullopt, 5, std::nullopt, 5},
    {"TopLeft", "+30+40", 30, std::nullopt, 40, std::nullopt},
    // The window stays 280 x 280 whatever size is given, and is placed as such.
    {"TinySizeBottomRightCorner", "1x1-0-0", std::nullopt, 0, std::nullopt, 0},
    {"SmallSizeOffTheBottomRight", "10x10-5-5", std::nullopt, 5, std::nullopt, 5},
    {"LargerThanTheScreenBottomRight", "900x900-0-0", std::nullopt, 0, std::nullopt, 0},
    {"SmallSizeTopRight", "10x10-20+30", std::nullopt, 20, 30, std::nullopt},
    {"LargeSizeBottomLeft", "900x900+20-30", 20, std::nullopt, std::nullopt, 30},
    {"TinySizeTopLeft", "1x1+30+40", 30, std::nullopt, 40, std::nullopt},
};

class PlacementTest : public DesktopTest, public testing::WithParamInterface<Placement> {};

// X11 measures negative offsets to the window's outer edge, which under a
// window manager is its frame's.
TEST_P(PlacementTest, FrameTouchesTheEdgesTheGeometryNames) {
    ASSERT_NO_FATAL_FAILURE(startOpenbox());
    ASSERT_NO_FATAL_FAILURE(launch({"-geometry", GetParam().geometry}));
    const std::optional<std::array<int, 2>> position = server.positionOf(window);
    ASSERT_TRUE(position);
    const std::array<long, 4> extents = frameExtents();
    const long frameLeft = (*position)[0] - extents[0];
    const long frameTop = (*position)[1] - extents[2];
    const long frameRight = (*position)[0] + WIDTH + extents[1];
    const long frameBottom = (*position)[1] + HEIGHT + extents[3];
    if (GetParam().left) {
        EXPECT_EQ(frameLeft, *GetParam().left);
    }
    if (GetParam().right) {
        EXPECT_EQ(SCREEN_WIDTH - frameRight, *GetParam().right);
    }
    if (GetParam().top) {
        EXPECT_EQ(frameTop, *GetParam().top);
    }
    if (GetParam().bottom) {
        EXPECT_EQ(SCREEN_HEIGHT - frameBottom, *GetParam().bottom);
    }
    ASSERT_NO_FATAL_FAILURE(expectPictureInView());
    quitAndExpectStatusZero();
}

INSTANTIATE_TEST_SUITE_P(Geometries, PlacementTest, testing::ValuesIn(PLACEMENTS),
                         [](const testing::TestParamInfo<Placement>& info) {
                             return std::string(info.param.name);
                         });

struct Destruction {
    const char* name;
    bool windowManager;
    bool iconifiedFirst;
};

std::ostream& operator<<(std::ostream& out, const Destruction& destruction) {
    return out << destruction.name;
}

class DestroyedWindowTest : public DesktopTest, public testing::WithParamInterface<Destruction> {};

// Another client destroys the window, as xdotool windowclose does; the
// program ends as when the window manager closes it, with status 0, and
// says nothing.
TEST_P(DestroyedWindowTest, EndsTheProgramWithStatusZero) {
    if (GetParam().windowManager) {
        ASSERT_NO_FATAL_FAILURE(startOpenbox());
    }
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(expectPictureInView());
    if (GetParam().iconifiedFirst) {
        Display* display = server.display();
        XIconifyWindow(display, window, DefaultScreen(display));
        server.sync();
        for (int tries = 0; tries < 200 && server.isViewable(window); ++tries) {
            usleep(50000);
        }
        ASSERT_FALSE(server.isViewable(window)) << "openbox did not iconify the window";
        ASSERT_TRUE(program.running());
    }
    XDestroyWindow(server.display(), window);
    server.sync();
    ASSERT_NO_FATAL_FAILURE(expectExit(0, "after the window was destroyed"));
    EXPECT_EQ(stderrText(), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyedWindowTest,
                         testing::Values(Destruction{"WithoutWindowManager", false, false},
                                         Destruction{"UnderOpenbox", true, false},
                                         Destruction{"IconifiedUnderOpenbox", true, true}),
                         [](const testing::TestParamInfo<Destruction>& info) {
                             return std::string(info.param.name);
                         });

// When another client destroys the window: some time after the server
// reported the stage. Where that cannot pin the destruction to one point of
// the program's run, the case runs once for each delay.
//
// - CREATED: as soon as the window exists, before it is even mapped; most
//   runs destroy it before the program has bound its GL context to it.
// - MAP_REQUESTED: the test holds the map request, as a window manager can.
//   It destroys the window instead of mapping it (freeglut waits for the map
//   inside glutCreateWindow), or maps it and destroys it in one server grab,
//   so that no request the program made after its map request comes first.
// - MAPPED: the program renders its picture for some 40 ms or more after the
//   map before it draws anything (its GL context is current before the map),
//   and the test checks that it has not drawn yet.
// - DRAWN: the server has carried out the first drawing, the first buffer
//   swap's (the window has no background, so nothing else draws into it);
//   the swap may not have returned yet, and the first Expose's redraw follows.
using Stage = XServer::WindowStage;

struct DestroyMoment {
    const char* name;
    Stage after;
    bool mappedFirst;
    std::vector<int> delaysMs;
};

std::ostream& operator<<(std::ostream& out, const DestroyMoment& moment) {
    return out << moment.name;
}

const DestroyMoment DESTROY_MOMENTS[] = {
    {"InsteadOfMapping", Stage::MAP_REQUESTED, false, {0}},
    {"AsSoonAsItIsMapped", Stage::MAP_REQUESTED, true, {0}},
    {"AsSoonAsItIsCreated", Stage::CREATED, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"DuringTheFirstRender", Stage::MAPPED, false, {0, 2, 4, 6, 8, 10, 12, 0, 2, 4, 6, 8, 10, 12}},
    {"DuringOrAfterTheFirstSwap", Stage::DRAWN, false, {0, 0, 0, 1, 2, 3, 5, 8, 13, 21, 34}},
};

const std::map<Stage, std::string> STAGE_EVENTS = {
    {Stage::CREATED, "its CreateNotify"},
    {Stage::MAP_REQUESTED, "its MapRequest"},
    {Stage::MAPPED, "its MapNotify"},
    {Stage::DRAWN, "the first drawing"},
};

class DestroyedEarlyTest : public DesktopTest, public testing::WithParamInterface<DestroyMoment> {};

// The window destroyed at any moment of the start, as by xdotool windowclose
// as soon as the window exists: the program ends with status 0 and says
// nothing, as when it is destroyed later.
TEST_P(DestroyedEarlyTest, EndsTheProgramWithStatusZeroAndNoMessage) {
    const DestroyMoment& moment = GetParam();
    // A run in which the program drew before the window was destroyed, when
    // the case is before the first drawing, still has to end well but does
    // not count: the test itself was late, on a loaded machine. It is run
    // again, as many times as there are delays at most.
    int late = 0;
    int run = 0;
    for (std::size_t at = 0; at < moment.delaysMs.size();) {
        const int delay = moment.delaysMs[at];
        const std::string context = "run " + std::to_string(++run) + ", destroyed " +
                                    std::to_string(delay) + " ms after " +
                                    STAGE_EVENTS.at(moment.after);
        server.watchNextWindow(moment.after == Stage::MAP_REQUESTED);
        ASSERT_NO_FATAL_FAILURE(start());
        std::string error;
        const Window watched =
            server.waitForWatchedWindow(moment.after, WINDOW_TIMEOUT, program, error)
                .value_or(None);
        ASSERT_NE(watched, static_cast<Window>(None)) << context << ": " << error << output();
        usleep(static_cast<useconds_t>(delay) * 1000);
        if (moment.mappedFirst) {
            server.mapAndDestroy(watched);
        } else {
            XDestroyWindow(server.display(), watched);
            server.sync();
        }
        const bool drewFirst = moment.after != Stage::DRAWN && server.watchedWindowDrawn();
        ASSERT_NO_FATAL_FAILURE(expectExit(0, context));
        ASSERT_EQ(stderrText(), "") << context;
        if (!drewFirst) {
            ++at;
            continue;
        }
        ASSERT_LT(++late, static_cast<int>(moment.delaysMs.size()))
            << context << ": the program drew before the window was destroyed in " << late
            << " runs";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, DestroyedEarlyTest, testing::ValuesIn(DESTROY_MOMENTS),
                         [](const testing::TestParamInfo<DestroyMoment>& info) {
                             return std::string(info.param.name);
                         });

// Only errors about its own window are forgiven. Another client freeing the
// graphics contexts that Mesa draws into the window with makes the next
// redraw fail with BadGC: Xlib's message, and status 1.
TEST_F(DesktopTest, AnyOtherXErrorStillEndsItWithItsMessageAndStatusOne) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(expectPictureInView());
    server.freeGraphicsContextsAllocatedAfter(window);
    server.requestExpose(window);
    server.sync();
    ASSERT_NO_FATAL_FAILURE(expectExit(1, "a redraw after its graphics contexts were freed"));
    const std::string message = stderrText();
    EXPECT_NE(message.find("X Error of failed request:"), std::string::npos) << message;
    EXPECT_NE(message.find("BadGC"), std::string::npos) << message;
}

struct ClosedDescriptors {
    const char* name;
    std::vector<int> fds;
};

std::ostream& operator<<(std::ostream& out, const ClosedDescriptors& closed) {
    return out << closed.name;
}

class ClosedDescriptorTest : public DesktopTest,
                             public testing::WithParamInterface<ClosedDescriptors> {};

// Started as `LIBGL_DEBUG=verbose kolvane 2>&-` and the like: Mesa writes
// its messages to descriptor 2, which must not be the X connection.
TEST_P(ClosedDescriptorTest, AreOpenOnDevNullAndThePictureShows) {
    ChildProcess::Launch closed;
    closed.closedFds = GetParam().fds;
    closed.environment["LIBGL_DEBUG"] = "verbose";
    ASSERT_NO_FATAL_FAILURE(launch({}, closed));
    for (int fd : GetParam().fds) {
        const std::string link =
            "/proc/" + std::to_string(program.pid()) + "/fd/" + std::to_string(fd);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(link, error).string(), "/dev/null")
            << "descriptor " << fd << " " << error.message();
    }
    ASSERT_NO_FATAL_FAILURE(expectPictureInView());
    quitAndExpectStatusZero();
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedDescriptorTest,
                         testing::Values(ClosedDescriptors{"Stdin", {STDIN_FILENO}},
                                         ClosedDescriptors{"Stdout", {STDOUT_FILENO}},
                                         ClosedDescriptors{"Stderr", {STDERR_FILENO}},
                                         ClosedDescriptors{
                                             "All", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}}),
                         [](const testing::TestParamInfo<ClosedDescriptors>& info) {
                             return std::string(info.param.name);
                         });

// Under ulimit -v 1048576 llvmpipe's rasterizer threads used to crash the
// program with SIGSEGV before it showed anything.
TEST_F(DesktopTest, ShowsThePictureUnderAnAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory alone takes terabytes of address space";
#endif
    constexpr unsigned long ONE_GIB = 1UL << 30;
    ChildProcess::Launch limited;
    limited.addressSpaceLimit = ONE_GIB;
    limited.environment["LP_NUM_THREADS"] = std::nullopt;
    ASSERT_NO_FATAL_FAILURE(launch({}, limited));
    ASSERT_NO_FATAL_FAILURE(expectPictureInView());
    quitAndExpectStatusZero();
    EXPECT_EQ(stderrText(), "");
}

// Address-space limits (ulimit -v) on each side of what Mesa's software
// renderer needs, which the program checks before glutInit. Without the
// check Mesa needed 234 MiB in all on Debian 12 and 254 MiB on Debian 13;
// below, it aborted on std::bad_alloc or a double free, crashed with
// SIGSEGV, or failed to load its driver. The program asks for the larger
// need, with a little to spare, on both; below it each limit ends with the
// program's message and status 1.
struct AddressSpaceLimit {
    const char* name;
    unsigned long mebibytes;
};

std::ostream& operator<<(std::ostream& out, const AddressSpaceLimit& limit) {
    return out << limit.name;
}

class AddressSpaceLimitTest : public DesktopTest,
                              public testing::WithParamInterface<AddressSpaceLimit> {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer's shadow memory alone takes terabytes of address space";
#endif
        DesktopTest::SetUp();
    }

    static ChildProcess::Launch limited() {
        ChildProcess::Launch launch;
        launch.addressSpaceLimit = GetParam().mebibytes << 20;
        launch.environment["LP_NUM_THREADS"] = std::nullopt;
        return launch;
    }
};

class RoomyLimitTest : public AddressSpaceLimitTest {};

TEST_P(RoomyLimitTest, ShowsThePicture) {
    ASSERT_NO_FATAL_FAILURE(launch({}, limited()));
    ASSERT_NO_FATAL_FAILURE(expectPictureInView());
    quitAndExpectStatusZero();
    EXPECT_EQ(stderrText(), "");
}

INSTANTIATE_TEST_SUITE_P(Limits, RoomyLimitTest,
                         testing::Values(AddressSpaceLimit{"JustAboveTheRenderersNeed", 264},
                                         AddressSpaceLimit{"ThreeHundredMebibytes", 300}),
                         [](const testing::TestParamInfo<AddressSpaceLimit>& info) {
                             return std::string(info.param.name);
                         });

class TightLimitTest : public AddressSpaceLimitTest {};

TEST_P(TightLimitTest, EndsWithAMessageAndStatusOne) {
    ASSERT_NO_FATAL_FAILURE(start({}, limited()));
    ASSERT_NO_FATAL_FAILURE(expectExit(1, std::to_string(GetParam().mebibytes) + " MiB"));
    const std::string message = stderrText();
    EXPECT_EQ(message.rfind("kolvane: the address-space limit of " +
                                std::to_string(GetParam().mebibytes * 1024) + " KiB",
                            0),
              0U)
        << message;
}

INSTANTIATE_TEST_SUITE_P(Limits, TightLimitTest,
                         testing::Values(AddressSpaceLimit{"WhereDebian13sMesaAborted", 252},
                                         AddressSpaceLimit{"WhereDebian13sMesaCrashed", 240},
                                         AddressSpaceLimit{"WhereDebian12sMesaAborted", 232},
                                         AddressSpaceLimit{"WhereDebian12sMesaCrashed", 225},
                                         AddressSpaceLimit{
                                             "WhereDebian12sMesaCouldNotLoadItsDriver", 214},
                                         AddressSpaceLimit{"FarBelow", 150}),
                         [](const testing::TestParamInfo<AddressSpaceLimit>& info) {
                             return std::string(info.param.name);
                         });

// A display name names a screen after the display's number (":0.1"). The
// server has two screens, and the tests watch the second, so that a program
// on a screen other than 0 shows; any other screen number, also the ones
// that Xlib's int cannot hold, ends the program with a message that names
// the screen, and status 1. By -display, and by DISPLAY.
constexpr int SCREENS = 2;

struct NamedScreen {
    const char* name;
    const char* screen;  // as written after the display's dot
    bool byOption;       // -display, else DISPLAY
};

std::ostream& operator<<(std::ostream& out, const NamedScreen& named) { return out << named.name; }

class NamedScreenTest : public DesktopTest, public testing::WithParamInterface<NamedScreen> {
protected:
    NamedScreenTest() {
        screens = SCREENS;
        watchedScreen = SCREENS - 1;
    }

    void startNamingTheScreen(bool waitForTheWindow) {
        const std::string name = server.name() + "." + GetParam().screen;
        std::vector<std::string> options;
        ChildProcess::Launch extra;
        if (GetParam().byOption) {
            options = {"-display", name};
        } else {
            extra.environment["DISPLAY"] = name;
        }
        if (waitForTheWindow) {
            ASSERT_NO_FATAL_FAILURE(launch(options, extra));
        } else {
            ASSERT_NO_FATAL_FAILURE(start(options, extra));
        }
    }
};

class ExistingScreenTest : public NamedScreenTest {};

TEST_P(ExistingScreenTest, ShowsThePictureThere) {
    ASSERT_NO_FATAL_FAILURE(startNamingTheScreen(true));
    ASSERT_NO_FATAL_FAILURE(expectPictureInView());
    quitAndExpectStatusZero();
    EXPECT_EQ(stderrText(), "");
}

INSTANTIATE_TEST_SUITE_P(NamedScreens, ExistingScreenTest,
                         testing::Values(NamedScreen{"SecondByOption", "1", true},
                                         NamedScreen{"SecondByDisplay", "1", false}),
                         [](const testing::TestParamInfo<NamedScreen>& info) {
                             return std::string(info.param.name);
                         });

class MissingScreenTest : public NamedScreenTest {};

TEST_P(MissingScreenTest, EndsWithAMessageNamingItAndStatusOne) {
    ASSERT_NO_FATAL_FAILURE(startNamingTheScreen(false));
    ASSERT_NO_FATAL_FAILURE(expectExit(1, std::string("screen ") + GetParam().screen));
    const std::string message = stderrText();
    EXPECT_NE(message.find(std::string("screen ") + GetParam().screen), std::string::npos)
        << message;
}

// Past the last screen; past int's largest, which Xlib takes for a negative
// screen; negative; a multiple of 2^32, which Xlib takes for screen 0.
const NamedScreen MISSING_SCREENS[] = {
    {"OnePastTheLastByOption", "2", true},
    {"OnePastTheLastByDisplay", "2", false},
    {"IntsLargestPlusOneByOption", "2147483648", true},
    {"IntsLargestPlusOneByDisplay", "2147483648", false},
    {"ThreeBillionByOption", "3000000000", true},
    {"ThreeBillionByDisplay", "3000000000", false},
    {"IntsSmallestByOption", "-2147483648", true},
    {"IntsSmallestByDisplay", "-2147483648", false},
    {"MinusOneByOption", "-1", true},
    {"MinusOneByDisplay", "-1", false},
    {"TwoToThe32ByOption", "4294967296", true},
    {"TwoToThe32ByDisplay", "4294967296", false},
};

INSTANTIATE_TEST_SUITE_P(NamedScreens, MissingScreenTest, testing::ValuesIn(MISSING_SCREENS),
                         [](const testing::TestParamInfo<NamedScreen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
