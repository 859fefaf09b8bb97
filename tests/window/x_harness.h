// SPDX-License-Identifier: MIT
#pragma once

// Drives the real program from outside, the way a user's desktop does: its
// own Xvfb server, the built binary started as a child process, the window
// found by its title, pixels read back from the screen and key presses sent
// through XTest. Nothing here is specific to GoogleTest, so the memcheck
// driver uses it too.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace window_test {

using Milliseconds = std::chrono::milliseconds;
using Rgb = std::array<unsigned char, 3>;

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return directory; }

private:
    std::string directory;
};

std::string readFile(const std::string& path);

// One child process, killed and reaped when this goes out of scope if it has
// not ended by then; it is also killed if the test process dies first.
class ChildProcess {
public:
    struct Launch {
        std::vector<std::string> argv;
        // Variables to set; a missing value removes the variable.
        std::map<std::string, std::optional<std::string>> environment;
        std::string workingDirectory;  // empty: the caller's
        std::string stdoutPath;        // empty: /dev/null; "-": the caller's
        std::string stderrPath;        // empty: /dev/null; "-": the caller's
        int inheritedFd = -1;          // passed on with its number unchanged
        // Standard descriptors (0, 1, 2) left closed instead, as a shell's
        // 2>&- leaves them.
        std::vector<int> closedFds;
        // RLIMIT_AS in bytes, as ulimit -v sets it; none: the caller's.
        std::optional<unsigned long> addressSpaceLimit;
    };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Returns an empty string on success, otherwise why it could not start.
    std::string start(const Launch& launch);

    pid_t pid() const { return processId; }
    // Readable once the process has ended; for poll().
    int exitFd() const { return pidFd; }
    bool started() const { return processId > 0; }
    bool running();
    // Waits at most timeout for the end of the process and returns its wait
    // status, or nothing if it is still running then.
    std::optional<int> waitForExit(Milliseconds timeout);
    void kill();
    // VmRSS from /proc, in KiB, or -1 if the process is gone.
    long residentKib() const;

private:
    pid_t processId = -1;
    int pidFd = -1;
    std::optional<int> status;
};

// The program under test: builtProgram, or the command line given in
// KOLVANE_TEST_PROGRAM (words separated by spaces), such as the program
// cross-built for another architecture and started through its emulator.
std::vector<std::string> programCommand(const std::string& builtProgram);

// "exited with status 3", "killed by signal 9", ...
std::string describeStatus(int waitStatus);

// RGB bytes of a rectangle, top row first, as the screen shows it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    Rgb at(int column, int row) const;
};

// What a window of the given size must show: the image drawn unscaled with
// its row 0 at the window's bottom row and its left column at the window's
// left edge, the rest of the window cleared to black.
Picture windowContent(const Image& image, int width, int height);

// Empty when the pictures are equal, else how they differ.
std::string describeDifference(const Picture& expected, const Picture& actual);

// The picture the program must show, rendered once by this build's own
// render pass and kept until the test process ends.
const Image& referencePicture();

// The program's standard output and error, kept in folder/stdout and
// folder/stderr, as a failing test shows them.
std::string programOutput(const std::string& folder);

struct Key {
    const char* name;
    unsigned long keysym;
    std::vector<unsigned long> modifiers;  // held down around the key
};

// Starts Xvfb on a free display with the options (its screens among them),
// its standard error going to stderrPath, and waits until it accepts
// connections. Returns an empty string and the display's name (":N") then,
// otherwise why it did not come up.
std::string startXvfb(ChildProcess& server, const std::vector<std::string>& options,
                      const std::string& stderrPath, std::string& displayName);

// Owns an Xvfb server on a free display and one connection to it.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server with that many screens of width x height, and
    // connects to the watched one, whose root and windows the rest of this
    // class sees. Returns an empty string on success, otherwise why it did
    // not come up.
    std::string start(int width, int height, int screens = 1, int watchedScreen = 0);

    Display* display() const { return connection; }
    // The display, without a screen: ":N", screen 0 to a client.
    const std::string& name() const { return displayName; }
    Window root() const;

    // Starts openbox with the configuration file and waits until it manages
    // the screen; it is stopped with the server. Returns an empty string on
    // success, otherwise why it did not come up.
    std::string startWindowManager(const std::string& configFile);

    // Waits for exactly one viewable client window with the title: a child
    // of the root, or of a window manager's frame. Fails early when the
    // watched process ends. On failure error says why.
    std::optional<Window> waitForWindow(const std::string& title, Milliseconds timeout,
                                        ChildProcess& program, std::string& error);
    std::vector<Window> topLevelWindows();
    std::vector<Window> topLevelWindowsTitled(const std::string& title);
    // Windows with the title, among the root's children and theirs.
    std::vector<Window> clientWindowsTitled(const std::string& title);
    // A property of 32-bit items (CARDINAL, WINDOW, ...), empty if missing.
    std::vector<unsigned long> cardinalProperty(Window window, const char* name);

    // Position of the window's top-left corner on the screen.
    std::optional<std::array<int, 2>> positionOf(Window window);
    std::optional<std::array<int, 2>> sizeOf(Window window);
    bool isViewable(Window window);

    // What the screen shows where the window is; nothing if it is not
    // viewable or not wholly on the screen.
    std::optional<Picture> grab(Window window);
    std::optional<Picture> grabScreen(int x, int y, int width, int height);

    // Waits until the window shows the expected picture, re-reading the
    // screen whenever anything is drawn into the window. Returns an empty
    // string on success, else the last difference seen or why it stopped.
    std::string waitForPicture(Window window, const Picture& expected, Milliseconds timeout,
                               ChildProcess& program);

    // Sends the window an Expose event and waits until something is drawn
    // into it after that. The server itself paints nothing on exposure (the
    // GLUT window has no background), so that is the program's redraw.
    std::string exposeAndWaitForRedraw(Window window, Milliseconds timeout, ChildProcess& program);

    // What the server has reported about the window that watchNextWindow
    // watches, in the order it happens.
    enum class WindowStage : std::uint8_t { CREATED, MAP_REQUESTED, MAPPED, DRAWN };

    // Watches the next top-level window created from now on. It gets a
    // damage record as soon as it exists, so that its first drawing is seen.
    // With interceptMaps the test stands in for a window manager (there must
    // be none): the window's map request comes to the test, and the window
    // stays unmapped until the test maps it.
    void watchNextWindow(bool interceptMaps);
    // Waits until the watched window has reached the stage; on failure
    // error says why.
    std::optional<Window> waitForWatchedWindow(WindowStage stage, Milliseconds timeout,
                                               ChildProcess& program, std::string& error);
    // Whether the server has reported any drawing into the watched window.
    bool watchedWindowDrawn();
    // Maps the window and destroys it in one server grab, so that no request
    // of another client comes between the two.
    void mapAndDestroy(Window window);
    // Frees every graphics context among the resource ids that the window's
    // client allocated after the window (Xlib hands them out in order), as
    // a client freeing another client's resources would.
    void freeGraphicsContextsAllocatedAfter(Window window);

    void focus(Window window);
    void typeKey(const Key& key);
    // Draws a solid colour straight into the window, as a stale or damaged
    // screen would show, so that only a redraw by the program brings the
    // picture back.
    void paintOver(Window window, unsigned long pixel);
    // Makes the server send the window an Expose event for all of it.
    void requestExpose(Window window);
    // Maps a plain window with a solid background over the rectangle; the
    // server has painted it when this returns.
    Window cover(int x, int y, int width, int height, unsigned long pixel);
    void sync();

private:
    // Handles the events that have come in, re-arming damage reports.
    void handleEvents();
    void noteWatchedWindow(const XEvent& event);
    template <typename Done>
    std::string waitUntil(Done done, Milliseconds timeout, ChildProcess* program);

    ChildProcess server;
    ChildProcess windowManager;
    TempDirectory scratch;
    Display* connection = nullptr;
    std::string displayName;
    int damageEventBase = 0;
    long damageReports = 0;
    struct Watched {
        bool on = false;
        Window window = None;
        unsigned long damage = None;
        WindowStage stage = WindowStage::CREATED;
    } watched;
};

// A 24-bit pixel value in the screen's TrueColor layout.
constexpr unsigned long MAGENTA = 0xff00ff;

}  // namespace window_test
