// SPDX-License-Identifier: MIT
// The X11 side of the window. freeglut 3.4 leaves out what a desktop needs to
// know the window (WM_CLASS, an icon), ignores the window being destroyed by
// another client, and misplaces it for -geometry -0-0; the process itself
// must also be made safe for the libraries before glutInit.
//
// freeglut creates, names and maps the window inside glutCreateWindow, and a
// window manager reads WM_CLASS when the window is mapped, so the class has
// to be on the window before glutCreateWindow returns. freeglut sets the
// window's manager properties with one XSetWMProperties call just before it
// maps the window, and reads every event with XNextEvent: both calls come
// from libglut.so and are bound by the dynamic linker to the first
// definition in lookup order, which is the executable's. The two definitions
// below add what freeglut leaves out and hand everything else to Xlib's own
// functions unchanged. The window tests (tests/window/desktop_test.cpp) check
// each of these with the real freeglut, under openbox where it matters.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "geometry.h"
#include "kolvane_icons.h"
#include "platform.h"

namespace {

// The desktop file's StartupWMClass names the class, so that docks and
// launchers match the window to the menu entry.
constexpr char RESOURCE_NAME[] = "kolvane";
constexpr char RESOURCE_CLASS[] = "Kolvane";

// What preparePlatform found for the hooks; the program is single-threaded.
struct WindowState {
    int gravity = 0;
    std::vector<std::string> geometries;
    Window topLevel = None;
    XErrorHandler previousErrorHandler = nullptr;
};

WindowState& state() {
    static WindowState windowState;
    return windowState;
}

// Xlib's own definition, the next one after the executable's. The program
// links libX11, so it is there; without it nothing could go on.
template <typename Function>
Function* xlibFunction(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "kolvane: Xlib has no %s\n", name);
        std::_Exit(EXIT_FAILURE);
    }
    return reinterpret_cast<Function*>(found);
}

// A closed descriptor 0, 1 or 2 would be the next one a library opens, the
// X connection first: Mesa's or freeglut's messages to stderr would then be
// written into the X protocol stream. Each closed one is opened on /dev/null.
void openClosedStandardDescriptors(const char* program) {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor is fd, since the ones below it are open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened != fd) {
            if (fcntl(STDERR_FILENO, F_GETFD) != -1) {
                std::fprintf(stderr, "%s: cannot open /dev/null for descriptor %d: %s\n", program,
                             fd, std::strerror(errno));
            }
            std::exit(EXIT_FAILURE);
        }
    }
}

// Mesa's llvmpipe starts a rasterizer thread per core, and under an
// address-space limit (ulimit -v) of a few hundred MB to a few GB they crash
// the process with SIGSEGV. The picture is one glDrawPixels, which the
// calling thread rasterizes as fast; a user's own LP_NUM_THREADS is kept.
void rasterizeInOneThreadUnderAnAddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        setenv("LP_NUM_THREADS", "0", 0);
    }
}

int ignoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// Between another client destroying the window and the program hearing of it,
// a redraw or a buffer swap is refused because the window no longer exists.
// The DestroyNotify ahead of that error in the stream ends the program next.
int toleratingTheWindowsEnd(Display* display, XErrorEvent* error) {
    const WindowState& window = state();
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        error->resourceid == window.topLevel) {
        return 0;
    }
    return window.previousErrorHandler != nullptr ? window.previousErrorHandler(display, error) : 0;
}

void setIcons(Display* display, Window window) {
    const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
    // Format 32 property data is passed to Xlib as longs.
    std::vector<unsigned long> data;
    int mode = PropModeReplace;
    for (std::size_t at = 0; at + 2 <= std::size(KOLVANE_ICONS);) {
        const std::size_t count =
            2 + static_cast<std::size_t>(KOLVANE_ICONS[at]) * KOLVANE_ICONS[at + 1];
        data.assign(KOLVANE_ICONS + at, KOLVANE_ICONS + at + count);
        XChangeProperty(display, window, netWmIcon, XA_CARDINAL, 32, mode,
                        reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(count));
        mode = PropModeAppend;
        at += count;
    }
}

}  // namespace

void preparePlatform(int argc, char** argv, int width, int height) {
    openClosedStandardDescriptors(argc > 0 ? argv[0] : "kolvane");
    rasterizeInOneThreadUnderAnAddressSpaceLimit();
    WindowState& window = state();
    // argv keeps pointers into these strings, which must never move.
    window.geometries.reserve(static_cast<std::size_t>(argc));
    // As freeglut reads its options: the value of -display is never an option,
    // and of several -geometry options the last one counts.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            ++i;
        } else if (std::strcmp(argv[i], "-geometry") == 0) {
            ++i;
            GeometryFix fix = fixGeometry(argv[i], width, height);
            window.gravity = fix.gravity;
            if (!fix.value.empty()) {
                argv[i] = window.geometries.emplace_back(std::move(fix.value)).data();
            }
        }
    }
}

// NOLINTBEGIN(readability-identifier-naming): Xlib's names and parameters.
extern "C" void XSetWMProperties(Display* display, Window window, XTextProperty* windowName,
                                 XTextProperty* iconName, char** argv, int argc,
                                 XSizeHints* normalHints, XWMHints* wmHints,
                                 XClassHint* classHints) {
    static auto* const xlib = xlibFunction<decltype(XSetWMProperties)>("XSetWMProperties");
    WindowState& ours = state();
    XClassHint identity{const_cast<char*>(RESOURCE_NAME), const_cast<char*>(RESOURCE_CLASS)};
    XSizeHints placed{};
    if (normalHints != nullptr && (normalHints->flags & USPosition) != 0 && ours.gravity != 0) {
        placed = *normalHints;
        placed.flags |= PWinGravity;
        placed.win_gravity = ours.gravity;
        normalHints = &placed;
    }
    xlib(display, window, windowName, iconName, argv, argc, normalHints, wmHints,
         classHints != nullptr ? classHints : &identity);
    setIcons(display, window);
    if (ours.topLevel == None) {
        ours.topLevel = window;
        ours.previousErrorHandler = XSetErrorHandler(toleratingTheWindowsEnd);
    }
}

// The window is gone for good when another client destroys it, and nothing
// would ever end the program; it ends as when the window manager closes the
// window, with status 0. freeglut's clean-up at exit still destroys the
// window it knows, which the server refuses; that is no error any more.
extern "C" int XNextEvent(Display* display, XEvent* event) {
    static auto* const xlib = xlibFunction<decltype(XNextEvent)>("XNextEvent");
    const int result = xlib(display, event);
    if (event->type == DestroyNotify && event->xdestroywindow.window == state().topLevel &&
        state().topLevel != None) {
        XSetErrorHandler(ignoreXErrors);
        std::exit(0);
    }
    return result;
}
// NOLINTEND(readability-identifier-naming)
