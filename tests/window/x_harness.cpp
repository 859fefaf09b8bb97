// SPDX-License-Identifier: MIT
#include "x_harness.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render.h"

// Runs the program under test and a private Xvfb as child processes, and drives and reads the
// display from the test process, mainly over one Xlib connection. Children are watched through
// pidfds, so a single poll can wait for X events and for a child's end together. Events pass
// through handleEvents, which counts damage reports and moves the watched window's stage forward;
// waitUntil runs it before each test of its condition, and the waits for windows, pictures and
// redraws are built on that loop. XServer::start has to succeed before the calls that use the
// connection. Failures come back as text, empty for success, or as an empty optional.
extern char** environ;

namespace window_test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr Milliseconds SERVER_START_TIMEOUT{120000};
// After this long the XServer destructor goes from SIGTERM to SIGKILL; it also bounds the wait for
// a child whose exec failed.
constexpr Milliseconds SERVER_STOP_TIMEOUT{60000};

// X errors are expected while the program's window comes and goes (a window
// that was just destroyed, a damage record that went with it); they must not
// end the test process the way Xlib's default handler does. Every caller
// checks the result of the request instead.
int ignoreXError(Display* /*display*/, XErrorEvent* /*event*/) { return 0; }

// A deadline that has passed gives 0, because poll takes a negative timeout as "wait for ever".
// Fractions are cut off, so 0.4 ms left is 0 as well, which waitUntil counts as timed out.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Counts the zero bits below the lowest set bit: 0xff0000 gives 16, 0xff gives 0. The test for 0
// ends the loop for an empty mask, which would otherwise never reach a set bit.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

TempDirectory::TempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kolvane-window-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place. On failure the directory stays empty,
    // which callers detect through path().
    if (mkdtemp(pattern.data()) != nullptr) {
        directory = pattern;
    }
}

TempDirectory::~TempDirectory() {
    if (!directory.empty()) {
        std::error_code ignored;
        // The overload with an error code reports a failure without throwing, as an exception
        // leaving a destructor would end the test process.
        std::filesystem::remove_all(directory, ignored);
    }
}

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Ends and reaps the child before its pidfd is closed, so no process outlives the object that
// started it.
ChildProcess::~ChildProcess() {
    kill();
    if (pidFd >= 0) {
        close(pidFd);
    }
}

// Builds the argument and environment arrays before the fork, so that the child only has to pass
// ready pointers on. They point into launch and into the local strings, which both have to stay
// unchanged until the exec.
std::string ChildProcess::start(const Launch& launch) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        // Leaves out each inherited variable that the launch names, whether it gives a value or
        // not. DISPLAY mapped to nullopt is dropped here and not added below, so it is unset; with
        // a value it is replaced and does not appear twice.
        if (launch.environment.count(variable.substr(0, variable.find('='))) == 0) {
            environment.push_back(variable);
        }
    }
    for (const auto& [name, value] : launch.environment) {
        if (value) {
            environment.push_back(name + "=" + *value);
        }
    }
    std::vector<char*> argv;
    argv.reserve(launch.argv.size() + 1);
    for (const std::string& argument : launch.argv) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);

    // The child reports a failed exec through this pipe; a successful exec
    // closes it, so the parent reads either an errno or end of file.
    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) != 0) {
        return std::string("pipe: ") + std::strerror(errno);
    }
    // Taken before the fork, for the child to compare with its own view of its parent.
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(execPipe[0]);
        close(execPipe[1]);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        // The kernel kills the child when the thread that forked it ends, so an aborted test
        // leaves no program or server behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended before the prctl call, that signal never comes; a changed parent id
        // shows it, and the child leaves by itself.
        if (getppid() != parent) {
            _exit(127);
        }
        // The path picks one of three cases: "-" keeps the inherited descriptor, an empty path
        // means /dev/null, and anything else is opened as a file.
        auto redirect = [](const std::string& path, int fd, int flags) {
            if (path == "-") {
                return true;
            }
            const int opened = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
            // If the descriptor was closed already, open can return that very number. It is then
            // in place, and closing it as a spare copy would lose it again.
            return opened >= 0 && dup2(opened, fd) >= 0 && (opened == fd || close(opened) == 0);
        };
        // From here each step runs only if those before it succeeded, so errno still holds the
        // first failure when it is sent to the parent.
        bool ready = redirect("", STDIN_FILENO, O_RDONLY) &&
                     redirect(launch.stdoutPath, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC) &&
                     redirect(launch.stderrPath, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        // Comes after the redirections, which would otherwise open a closed standard descriptor
        // again.
        for (int fd : launch.closedFds) {
            ready = ready && close(fd) == 0;
        }
        if (ready && launch.addressSpaceLimit) {
            // Soft and hard limit are the same, so the program cannot raise its soft limit again.
            const rlimit limit{*launch.addressSpaceLimit, *launch.addressSpaceLimit};
            ready = setrlimit(RLIMIT_AS, &limit) == 0;
        }
        if (ready && launch.inheritedFd >= 0) {
            // Clears the close-on-exec flag, which startXvfb's pipe has from its creation. Doing
            // it in the child keeps the flag set in the test process, so children started in
            // parallel do not inherit the descriptor.
            ready = fcntl(launch.inheritedFd, F_SETFD, 0) == 0;
        }
        if (ready && !launch.workingDirectory.empty()) {
            // Comes after the redirections, so relative output paths count from the test's own
            // directory and not from the program's.
            ready = chdir(launch.workingDirectory.c_str()) == 0;
        }
        if (ready) {
            // A name without a slash, such as Xvfb, is looked up along PATH. The call returns only
            // if it fails.
            execvpe(argv[0], argv.data(), envp.data());
        }
        // Also reached when a step before the exec failed, so a missing working directory is
        // reported in the same way as a missing program.
        const int error = errno;
        // A closed descriptor 0-2 may now be the pipe's number; the pipe
        // stays open until exit either way.
        (void)!write(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    // The parent's copy of the write end has to go first: while it is open, the read below would
    // never see end of file after a successful exec.
    close(execPipe[1]);
    int childError = 0;
    ssize_t got;
    do {
        got = read(execPipe[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    close(execPipe[0]);
    processId = child;
    status.reset();
    // The child is not reaped yet, so its id still belongs to it even if it has already ended. The
    // descriptor becomes readable when the process ends, which is what waitForExit and waitUntil
    // poll for.
    pidFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (got > 0) {
        // A child that has sent an errno is about to exit; this collects it, so that it does not
        // remain as a zombie.
        waitForExit(Milliseconds(SERVER_STOP_TIMEOUT));
        return "cannot start " + launch.argv[0] + ": " + std::strerror(childError);
    }
    if (pidFd < 0) {
        return std::string("pidfd_open: ") + std::strerror(errno);
    }
    return "";
}

// Has a side effect: the first call after the child's end reaps it and stores its status.
bool ChildProcess::running() { return started() && !waitForExit(Milliseconds(0)); }

// Returns the raw wait status, or nullopt while the child still runs. The status is kept because
// waitpid hands it out only once; later calls answer from the stored value.
std::optional<int> ChildProcess::waitForExit(Milliseconds timeout) {
    if (status || !started()) {
        return status;
    }
    pollfd ended{pidFd, POLLIN, 0};
    int ready;
    do {
        ready = poll(&ended, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return std::nullopt;
    }
    int waitStatus = 0;
    // Does not block, since the readable pidfd has already shown that the process has ended.
    if (waitpid(processId, &waitStatus, 0) == processId) {
        status = waitStatus;
    }
    return status;
}

void ChildProcess::kill() {
    // A child whose status is known has been reaped, and its number may by now belong to another
    // process, so it must not be signalled.
    if (started() && !status) {
        ::kill(processId, SIGKILL);
        int waitStatus = 0;
        // Waits without a timeout, as SIGKILL cannot be caught or ignored. Afterwards waitForExit
        // returns the stored status at once.
        if (waitpid(processId, &waitStatus, 0) == processId) {
            status = waitStatus;
        }
    }
}

long ChildProcess::residentKib() const {
    std::ifstream in("/proc/" + std::to_string(processId) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the six characters of "VmRSS:"; strtol passes over the padding and stops at
            // the unit, so "VmRSS:    5120 kB" gives 5120.
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    // The process is gone, or has ended and has no memory line any more. Callers have to check for
    // this before they subtract two readings.
    return -1;
}

// The variable's text is split at white space only and quotes have no meaning, so "sh run.sh"
// becomes two words and a path with a blank in it cannot be given.
std::vector<std::string> programCommand(const std::string& builtProgram) {
    const char* command = std::getenv("KOLVANE_TEST_PROGRAM");
    if (command == nullptr || *command == '\0') {
        return {builtProgram};
    }
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Takes the status as waitpid gives it, not an exit code: on Linux 256 reads as "exited with
// status 1" and 9 as "killed by signal 9".
std::string describeStatus(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return "exited with status " + std::to_string(WEXITSTATUS(waitStatus));
    }
    if (WIFSIGNALED(waitStatus)) {
        return "killed by signal " + std::to_string(WTERMSIG(waitStatus));
    }
    return "ended with wait status " + std::to_string(waitStatus);
}

// Renders the picture on the first call and keeps it until the test process exits, so the
// reference stays valid between tests. The holder owns the image and its pixels; it cannot be
// copied, since two owners would free them twice.
const Image& referencePicture() {
    struct Rendered {
        Image* image = allocateImage();
        Rendered() { renderImage(*image); }
        ~Rendered() {
            delete[] image->pixels;
            delete image;
        }
        Rendered(const Rendered&) = delete;
        Rendered& operator=(const Rendered&) = delete;
    };
    static const Rendered REFERENCE;
    return *REFERENCE.image;
}

std::string programOutput(const std::string& folder) {
    return "\nprogram stdout: [" + readFile(folder + "/stdout") + "]\nprogram stderr: [" +
           readFile(folder + "/stderr") + "]";
}

Rgb Picture::at(int column, int row) const {
    // Rows count from the top, with three bytes per pixel: in a picture 280 wide, column 2 of row
    // 1 starts at 3 * (280 + 2) = 846. The caller has to keep both inside the picture.
    const std::size_t offset = 3 * (static_cast<std::size_t>(row) * width + column);
    return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
}

Picture windowContent(const Image& image, int width, int height) {
    // Starts out black, which is what stays wherever the window is larger than the image.
    Picture picture{width, height, std::vector<unsigned char>(3 * width * height, 0)};
    for (int row = 0; row < height; ++row) {
        // Image rows count from the bottom, window rows from the top. With an image 280 high in a
        // window 300 high, row 0 maps to 299, beyond the image, and row 20 to 279, its top row. In
        // a window 120 high, row 0 maps to 119, so the image's upper part is cut off.
        const int imageRow = height - 1 - row;
        if (imageRow >= image.height) {
            continue;
        }
        for (int column = 0; column < width && column < image.width; ++column) {
            const unsigned char* source = image.pixels + 3 * (imageRow * image.width + column);
            std::copy(source, source + 3, picture.rgb.begin() + 3 * (row * width + column));
        }
    }
    return picture;
}

std::string describeDifference(const Picture& expected, const Picture& actual) {
    std::ostringstream out;
    // Has to come before the pixels, because the loop below indexes both pictures by the expected
    // size.
    if (expected.width != actual.width || expected.height != actual.height) {
        out << "size " << actual.width << "x" << actual.height << " instead of " << expected.width
            << "x" << expected.height;
        return out.str();
    }
    long differing = 0;
    int firstColumn = 0;
    int firstRow = 0;
    for (int row = 0; row < expected.height; ++row) {
        for (int column = 0; column < expected.width; ++column) {
            if (expected.at(column, row) != actual.at(column, row)) {
                // The count is still 0 only at the first difference, so the position kept is the
                // first one in reading order.
                if (differing++ == 0) {
                    firstColumn = column;
                    firstRow = row;
                }
            }
        }
    }
    if (differing == 0) {
        return "";
    }
    const Rgb want = expected.at(firstColumn, firstRow);
    const Rgb got = actual.at(firstColumn, firstRow);
    // The unary plus turns the colour bytes into ints; without it the stream would print them as
    // characters.
    out << differing << " of " << expected.width * expected.height
        << " pixels differ; the first, at column " << firstColumn << " row " << firstRow
        << " from the top, is (" << +got[0] << "," << +got[1] << "," << +got[2] << ") instead of ("
        << +want[0] << "," << +want[1] << "," << +want[2] << ")";
    return out.str();
}

// The order matters. The connection is closed while the server still answers, since Xlib ends the
// process when it finds its server gone, and the window manager stops before the server it is a
// client of. SIGTERM comes first so that Xvfb can remove its lock file and socket.
XServer::~XServer() {
    if (connection != nullptr) {
        XCloseDisplay(connection);
    }
    if (windowManager.started() && windowManager.running()) {
        ::kill(windowManager.pid(), SIGTERM);
        if (!windowManager.waitForExit(SERVER_STOP_TIMEOUT)) {
            windowManager.kill();
        }
    }
    if (server.started() && server.running()) {
        ::kill(server.pid(), SIGTERM);
        if (!server.waitForExit(SERVER_STOP_TIMEOUT)) {
            server.kill();
        }
    }
}

std::string startXvfb(ChildProcess& server, const std::vector<std::string>& options,
                      const std::string& stderrPath, std::string& displayName) {
    // Xvfb picks a free display itself and writes its number to this pipe
    // once it accepts connections, so parallel tests never collide.
    int numberPipe[2];
    if (pipe2(numberPipe, O_CLOEXEC) != 0) {
        return std::string("pipe: ") + std::strerror(errno);
    }
    ChildProcess::Launch launch;
    // The write end's number is passed as text, and inheritedFd keeps that same number open in
    // Xvfb. With -noreset the server does not start afresh when its last client leaves.
    launch.argv = {"Xvfb",      "-displayfd", std::to_string(numberPipe[1]),
                   "-nolisten", "tcp",        "-noreset"};
    launch.argv.insert(launch.argv.end(), options.begin(), options.end());
    launch.stderrPath = stderrPath;
    launch.inheritedFd = numberPipe[1];
    std::string error = server.start(launch);
    // With this copy closed, an Xvfb that dies early gives end of file below, and the wait ends at
    // once instead of at the deadline.
    close(numberPipe[1]);
    if (!error.empty()) {
        close(numberPipe[0]);
        return error;
    }

    std::string number;
    const Clock::time_point deadline = Clock::now() + SERVER_START_TIMEOUT;
    // The number can arrive in pieces, and only the line end shows that it is whole: "1" followed
    // by "2\n" is display 12, not display 1.
    while (number.empty() || number.back() != '\n') {
        pollfd ready{numberPipe[0], POLLIN, 0};
        if (poll(&ready, 1, millisecondsLeft(deadline)) <= 0) {
            break;
        }
        char buffer[16];
        const ssize_t got = read(numberPipe[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(numberPipe[0]);
    if (number.empty() || number.back() != '\n') {
        return "Xvfb did not report a display within " +
               std::to_string(SERVER_START_TIMEOUT.count()) + " ms";
    }
    number.pop_back();
    displayName = ":" + number;
    return "";
}

std::string XServer::start(int width, int height, int screens, int watchedScreen) {
    if (scratch.path().empty()) {
        return "cannot create a temporary directory";
    }
    std::vector<std::string> options;
    // Gives each screen the same size and 24 bits of depth: two screens of 640 by 480 become
    // "-screen 0 640x480x24 -screen 1 640x480x24".
    for (int screen = 0; screen < screens; ++screen) {
        options.insert(options.end(),
                       {"-screen", std::to_string(screen),
                        std::to_string(width) + "x" + std::to_string(height) + "x24"});
    }
    const std::string log = scratch.path() + "/xvfb.log";
    const std::string error = startXvfb(server, options, log, displayName);
    if (!error.empty()) {
        return error + "; its log:\n" + readFile(log);
    }

    XSetErrorHandler(ignoreXError);
    // A name such as ":7.1" makes screen 1 the connection's default, so root() and grabScreen work
    // on that screen. displayName itself stays without a screen number.
    const std::string watched = displayName + "." + std::to_string(watchedScreen);
    connection = XOpenDisplay(watched.c_str());
    if (connection == nullptr) {
        return "cannot connect to Xvfb on " + watched;
    }
    // Children started later must not hold a copy of this socket, which would keep the connection
    // open after the test has closed it.
    fcntl(ConnectionNumber(connection), F_SETFD, FD_CLOEXEC);
    int damageErrorBase = 0;
    if (!XDamageQueryExtension(connection, &damageEventBase, &damageErrorBase)) {
        return "the X server has no DAMAGE extension";
    }
    int xtestEvent = 0;
    int xtestError = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(connection, &xtestEvent, &xtestError, &major, &minor)) {
        return "the X server has no XTEST extension";
    }
    // Window creation and mapping on the root are the events waitForWindow
    // waits for.
    XSelectInput(connection, root(), SubstructureNotifyMask);
    // The event selection is in force on the server when this returns, so no window of a program
    // started afterwards is missed.
    XSync(connection, False);
    return "";
}

Window XServer::root() const { return DefaultRootWindow(connection); }

std::string XServer::startWindowManager(const std::string& configFile) {
    ChildProcess::Launch launch;
    launch.argv = {"openbox", "--config-file", configFile, "--sm-disable"};
    // With HOME in the scratch directory, what openbox looks for under HOME is not the user's own.
    launch.environment = {{"DISPLAY", displayName}, {"HOME", scratch.path()}};
    launch.stderrPath = scratch.path() + "/openbox.log";
    std::string error = windowManager.start(launch);
    if (!error.empty()) {
        return error;
    }
    // An EWMH window manager names its check window on the root once it
    // manages the screen.
    XSelectInput(connection, root(), SubstructureNotifyMask | PropertyChangeMask);
    // PropertyChangeMask makes the property's arrival wake this wait, and passing the window
    // manager ends it early if openbox exits.
    const std::string stopped =
        waitUntil([&] { return !cardinalProperty(root(), "_NET_SUPPORTING_WM_CHECK").empty(); },
                  SERVER_START_TIMEOUT, &windowManager);
    return stopped.empty() ? ""
                           : "openbox did not come up: " + stopped + "; its log:\n" +
                                 readFile(launch.stderrPath);
}

std::vector<unsigned long> XServer::cardinalProperty(Window window, const char* name) {
    const Atom property = XInternAtom(connection, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Accepts a property of any type, so window ids can be read as well as cardinals. The length
    // is in units of 32 bits, far above what such a property holds, so one read gets it whole. An
    // empty result can mean absent, unreadable, or not of format 32.
    if (XGetWindowProperty(connection, window, property, 0, 1L << 24, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            // Xlib hands format 32 items over as longs.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

// Takes what has arrived and never waits for more, so it can be called at any time.
void XServer::handleEvents() {
    while (XPending(connection) > 0) {
        XEvent event;
        XNextEvent(connection, &event);
        // The server assigns extension event numbers at run time, so the type is compared with the
        // base that start asked for.
        if (event.type == damageEventBase + XDamageNotify) {
            ++damageReports;
            const auto& damaged = reinterpret_cast<XDamageNotifyEvent&>(event);
            if (watched.on && damaged.drawable == watched.window) {
                watched.stage = WindowStage::DRAWN;
            }
            // Re-arms the report: the next drawing sends a new event.
            XDamageSubtract(connection, damaged.damage, None, None);
        } else if (watched.on) {
            noteWatchedWindow(event);
        }
    }
}

void XServer::noteWatchedWindow(const XEvent& event) {
    // The stage only moves forward: a MapNotify handled after the first drawing does not set DRAWN
    // back to MAPPED.
    const auto reached = [&](WindowStage stage) { watched.stage = std::max(watched.stage, stage); };
    // Takes the first window created on the root after watchNextWindow; later ones find the place
    // filled and are passed over.
    if (event.type == CreateNotify && watched.window == None &&
        event.xcreatewindow.parent == root()) {
        watched.window = event.xcreatewindow.window;
        // The window is not viewable yet, so the record starts empty: the
        // first report is the first drawing into it.
        watched.damage = XDamageCreate(connection, watched.window, XDamageReportNonEmpty);
    } else if (event.type == MapRequest && event.xmaprequest.window == watched.window) {
        // Comes only while maps are intercepted. The server then leaves the window unmapped until
        // this client maps it.
        reached(WindowStage::MAP_REQUESTED);
    } else if (event.type == MapNotify && event.xmap.window == watched.window) {
        reached(WindowStage::MAPPED);
    }
}

// Has to be called before the program creates its window, because the window is recognised by its
// CreateNotify event.
void XServer::watchNextWindow(bool interceptMaps) {
    if (watched.damage != None) {
        XDamageDestroy(connection, watched.damage);
    }
    watched = Watched{};
    watched.on = true;
    // XSelectInput replaces the whole mask, so the usual bits are given again, and false ends an
    // earlier interception. The server grants the redirect to one client at a time, so it cannot
    // be combined with a running window manager.
    XSelectInput(connection, root(),
                 SubstructureNotifyMask | PropertyChangeMask |
                     (interceptMaps ? SubstructureRedirectMask : NoEventMask));
    XSync(connection, False);
}

std::optional<Window> XServer::waitForWatchedWindow(WindowStage stage, Milliseconds timeout,
                                                    ChildProcess& program, std::string& error) {
    // A later stage satisfies the wait too, so one that was passed quickly is not missed.
    error = waitUntil([&] { return watched.window != None && watched.stage >= stage; }, timeout,
                      &program);
    if (!error.empty()) {
        return std::nullopt;
    }
    return watched.window;
}

bool XServer::watchedWindowDrawn() {
    // The round trip brings in every event the server has sent so far, so the answer holds for the
    // moment of the call and not for the last read.
    XSync(connection, False);
    handleEvents();
    return watched.stage == WindowStage::DRAWN;
}

void XServer::mapAndDestroy(Window window) {
    // While the server is grabbed it serves no other client, so the program cannot act on the
    // mapped window before it is destroyed.
    XGrabServer(connection);
    XMapWindow(connection, window);
    XDestroyWindow(connection, window);
    XUngrabServer(connection);
    XSync(connection, False);
}

void XServer::freeGraphicsContextsAllocatedAfter(Window window) {
    // Xlib frees a GC only through its own handle; the protocol frees any
    // resource id, and refuses the ids that are no GC with an error that
    // nobody reads here.
    constexpr unsigned int IDS = 256;
    // A second connection keeps the errors of refused ids away from the Xlib one. xcb_connect
    // returns an object even when it fails, so it is tested separately and disconnected in both
    // cases.
    xcb_connection_t* freeing = xcb_connect(displayName.c_str(), nullptr);
    if (xcb_connection_has_error(freeing) == 0) {
        // Covers the ids just above the window's: for window 0x400002 these are 0x400003 to
        // 0x400102.
        for (unsigned int id = 1; id <= IDS; ++id) {
            xcb_free_gc(freeing, static_cast<xcb_gcontext_t>(window + id));
        }
        // A round trip: every request before it has been carried out.
        std::free(xcb_get_input_focus_reply(freeing, xcb_get_input_focus(freeing), nullptr));
    }
    xcb_disconnect(freeing);
}

// Tests the condition before the program's end and the deadline, so success wins when they
// coincide, and a timeout of 0 still gets one look. The condition runs again after each wake-up
// and has to bear being called many times.
template <typename Done>
std::string XServer::waitUntil(Done done, Milliseconds timeout, ChildProcess* program) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        handleEvents();
        if (done()) {
            return "";
        }
        if (program != nullptr && !program->running()) {
            // running() has just stored the status, so this only reads it back.
            return "the program " + describeStatus(*program->waitForExit(Milliseconds(0)));
        }
        const int left = millisecondsLeft(deadline);
        if (left == 0) {
            return "timed out after " + std::to_string(timeout.count()) + " ms";
        }
        // The round trips inside done() may have read events into Xlib's
        // queue already; the socket would then stay silent about them.
        if (XEventsQueued(connection, QueuedAfterFlush) > 0) {
            continue;
        }
        // The check above has also flushed Xlib's buffer, so no request is held back during the
        // sleep. poll passes over the descriptor -1, so without a program only the socket counts.
        pollfd watched[2] = {{ConnectionNumber(connection), POLLIN, 0},
                             {program != nullptr ? program->exitFd() : -1, POLLIN, 0}};
        // The result is not needed: whatever ended the sleep, the loop looks at everything again.
        poll(watched, 2, left);
    }
}

std::vector<Window> XServer::topLevelWindows() {
    std::vector<Window> windows;
    Window rootReturn;
    Window parent;
    Window* children = nullptr;
    unsigned int count = 0;
    // The server lists windows that are not mapped as well, so callers that need a visible one
    // have to check isViewable.
    if (XQueryTree(connection, root(), &rootReturn, &parent, &children, &count) != 0) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

std::vector<Window> XServer::topLevelWindowsTitled(const std::string& title) {
    std::vector<Window> titled;
    for (Window window : topLevelWindows()) {
        char* name = nullptr;
        // The window may have gone since it was listed; the call then returns 0 and the window is
        // skipped.
        if (XFetchName(connection, window, &name) != 0 && name != nullptr) {
            if (title == name) {
                titled.push_back(window);
            }
            XFree(name);
        }
    }
    return titled;
}

// A window manager puts a program's window inside a frame of its own, and the frame is then the
// root's child. So this looks at the top level and one level below it.
std::vector<Window> XServer::clientWindowsTitled(const std::string& title) {
    std::vector<Window> titled = topLevelWindowsTitled(title);
    for (Window frame : topLevelWindows()) {
        Window rootReturn;
        Window parent;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(connection, frame, &rootReturn, &parent, &children, &count) == 0) {
            continue;
        }
        for (unsigned int i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(connection, children[i], &name) != 0 && name != nullptr) {
                if (title == name) {
                    titled.push_back(children[i]);
                }
                XFree(name);
            }
        }
        XFree(children);
    }
    return titled;
}

std::optional<Window> XServer::waitForWindow(const std::string& title, Milliseconds timeout,
                                             ChildProcess& program, std::string& error) {
    std::optional<Window> found;
    std::size_t seen = 0;
    error = waitUntil(
        [&] {
            std::vector<Window> viewable;
            for (Window window : clientWindowsTitled(title)) {
                if (isViewable(window)) {
                    viewable.push_back(window);
                }
            }
            seen = viewable.size();
            // Two matching windows are no success either: the wait goes on until exactly one is
            // left, and the last count goes into the error text.
            if (seen == 1) {
                found = viewable.front();
            }
            return seen == 1;
        },
        timeout, &program);
    if (!error.empty()) {
        error = "no single viewable window titled \"" + title + "\" (found " +
                std::to_string(seen) + "): " + error;
        return std::nullopt;
    }
    return found;
}

bool XServer::isViewable(Window window) {
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor to be mapped, so a window in an unmapped frame does
    // not count, while one covered by others does.
    return XGetWindowAttributes(connection, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

std::optional<std::array<int, 2>> XServer::positionOf(Window window) {
    int x = 0;
    int y = 0;
    Window child;
    // A window's own x and y are relative to its parent, which may be a frame. Translating its
    // corner (0, 0) to the root gives the place on the screen: 20 pixels down in a frame at (100,
    // 100) is (100, 120).
    if (XTranslateCoordinates(connection, window, root(), 0, 0, &x, &y, &child) == 0) {
        return std::nullopt;
    }
    return std::array<int, 2>{x, y};
}

std::optional<std::array<int, 2>> XServer::sizeOf(Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection, window, &attributes) == 0) {
        return std::nullopt;
    }
    return std::array<int, 2>{attributes.width, attributes.height};
}

std::optional<Picture> XServer::grab(Window window) {
    const std::optional<std::array<int, 2>> position = positionOf(window);
    const std::optional<std::array<int, 2>> size = sizeOf(window);
    // The window can disappear between these requests, so each answer is checked.
    if (!position || !size || !isViewable(window)) {
        return std::nullopt;
    }
    return grabScreen((*position)[0], (*position)[1], (*size)[0], (*size)[1]);
}

std::optional<Picture> XServer::grabScreen(int x, int y, int width, int height) {
    // Read from the root window, which is what the screen shows: any window
    // covering the program's is seen too.
    const Screen* screen = DefaultScreenOfDisplay(connection);
    // The server refuses a rectangle that reaches beyond the root. On a screen 640 wide, x 400
    // with width 280 ends at 680 and gives nullopt, as does a window at (-1, -1).
    if (x < 0 || y < 0 || x + width > screen->width || y + height > screen->height) {
        return std::nullopt;
    }
    XImage* image = XGetImage(connection, root(), x, y, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    // The channels' places come from the image's own masks. With red at 0xff0000 and blue at
    // 0x0000ff, pixel 0xff00ff becomes (255, 0, 255).
    const int redShift = shiftOf(image->red_mask);
    const int greenShift = shiftOf(image->green_mask);
    const int blueShift = shiftOf(image->blue_mask);
    Picture picture{width, height, std::vector<unsigned char>(3 * width * height)};
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            unsigned char* out = &picture.rgb[3 * (row * width + column)];
            out[0] = static_cast<unsigned char>((pixel & image->red_mask) >> redShift);
            out[1] = static_cast<unsigned char>((pixel & image->green_mask) >> greenShift);
            out[2] = static_cast<unsigned char>((pixel & image->blue_mask) >> blueShift);
        }
    }
    XDestroyImage(image);
    return picture;
}

std::string XServer::waitForPicture(Window window, const Picture& expected, Milliseconds timeout,
                                    ChildProcess& program) {
    // Damage is tracked from before the first read, so no drawing between a
    // read and the wait that follows it can be missed.
    const Damage damage = XDamageCreate(connection, window, XDamageReportNonEmpty);
    // Kept outside the condition, so that after a timeout the message still tells how the last
    // picture read differed.
    std::string difference = "the window could not be read";
    const std::string stopped = waitUntil(
        [&] {
            const std::optional<Picture> shown = grab(window);
            difference =
                shown ? describeDifference(expected, *shown) : "the window could not be read";
            return difference.empty();
        },
        timeout, &program);
    XDamageDestroy(connection, damage);
    XSync(connection, False);
    return stopped.empty() ? "" : stopped + "; " + difference;
}

std::string XServer::exposeAndWaitForRedraw(Window window, Milliseconds timeout,
                                            ChildProcess& program) {
    const Damage damage = XDamageCreate(connection, window, XDamageReportNonEmpty);
    // The server reports a new damage record's whole window as damaged at
    // once; that report is not the redraw.
    XSync(connection, False);
    // Handling that first report also re-arms the record; without this the redraw would send no
    // event of its own. The count is read only afterwards, so that the first report is not taken
    // for the redraw.
    handleEvents();
    const long before = damageReports;
    requestExpose(window);
    const std::string stopped =
        waitUntil([&] { return damageReports > before; }, timeout, &program);
    XDamageDestroy(connection, damage);
    return stopped.empty() ? "" : "no redraw after an Expose event: " + stopped;
}

void XServer::focus(Window window) {
    XSetInputFocus(connection, window, RevertToPointerRoot, CurrentTime);
    // Typed keys go to the window that has the focus, so the change has to be in force before
    // typeKey follows.
    XSync(connection, False);
}

void XServer::typeKey(const Key& key) {
    std::vector<unsigned int> held;
    for (unsigned long modifier : key.modifiers) {
        // Modifiers go down before the key and come up after it in reverse order: "Q" is Shift
        // down, q down, q up, Shift up. A modifier left down would change every later key.
        held.push_back(XKeysymToKeycode(connection, modifier));
        XTestFakeKeyEvent(connection, held.back(), True, CurrentTime);
    }
    const unsigned int code = XKeysymToKeycode(connection, key.keysym);
    XTestFakeKeyEvent(connection, code, True, CurrentTime);
    XTestFakeKeyEvent(connection, code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        XTestFakeKeyEvent(connection, *it, False, CurrentTime);
    }
    // Sends the events without waiting for an answer. A caller that has to know the key was
    // handled needs a later step, such as a redraw, to show it.
    XFlush(connection);
}

// The program is not told that its window was drawn over, so the colour stays until something
// makes it redraw. A window that is gone is left alone.
void XServer::paintOver(Window window, unsigned long pixel) {
    const std::optional<std::array<int, 2>> size = sizeOf(window);
    if (!size) {
        return;
    }
    GC gc = XCreateGC(connection, window, 0, nullptr);
    XSetForeground(connection, gc, pixel);
    XFillRectangle(connection, window, gc, 0, 0, static_cast<unsigned int>((*size)[0]),
                   static_cast<unsigned int>((*size)[1]));
    XFreeGC(connection, gc);
    XSync(connection, False);
}

// Zero width and height reach to the window's edges, and True asks for the Expose event. The
// request may wait in Xlib's buffer until the next flush or round trip, which waitUntil makes
// before it sleeps.
void XServer::requestExpose(Window window) { XClearArea(connection, window, 0, 0, 0, 0, True); }

// The server fills the window with its background colour when it is mapped, so nothing has to be
// drawn. It is on top when this returns, and the caller has to destroy it.
Window XServer::cover(int x, int y, int width, int height, unsigned long pixel) {
    const Window window =
        XCreateSimpleWindow(connection, root(), x, y, static_cast<unsigned int>(width),
                            static_cast<unsigned int>(height), 0, pixel, pixel);
    XMapRaised(connection, window);
    XSync(connection, False);
    return window;
}

void XServer::sync() { XSync(connection, False); }

}  // namespace window_test
