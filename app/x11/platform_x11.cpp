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
// maps the window, waits for it to be mapped with XPeekIfEvent and reads
// every other event with XNextEvent, and makes its GL context current on the
// window with glXMakeContextCurrent before mapping it: these calls come from
// libglut.so and are bound by the dynamic linker to the first definition in
// lookup order, which is the executable's. The four definitions below add
// what freeglut leaves out and hand everything else to the libraries' own
// functions unchanged. The window tests (tests/window/desktop_test.cpp) check
// each of these with the real freeglut, under openbox where it matters.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "address_space.h"
#include "connection_loss.h"
#include "display_screen.h"
#include "geometry.h"
#include "kolvane_icons.h"
#include "library_function.h"
#include "platform.h"

namespace {

// The desktop file's StartupWMClass names the class, so that docks and
// launchers match the window to the menu entry.
constexpr char RESOURCE_NAME[] = "kolvane";
constexpr char RESOURCE_CLASS[] = "Kolvane";

// GLXBadDrawable's place among the GLX extension's errors, as the protocol
// numbers them (GL/glxproto.h, which needs the server's protocol headers).
constexpr int GLX_BAD_DRAWABLE = 2;

// What preparePlatform found for the hooks; the program is single-threaded.
struct WindowState {
    int gravity = 0;
    std::vector<std::string> geometries;
    Window topLevel = None;
    // Whether the window has been bound to a GL context once, which gives
    // it its GLX drawable for good.
    bool drawableMade = false;
    // The GLX extension's first error number; none without GLX.
    std::optional<int> glxFirstError;
    XErrorHandler previousErrorHandler = nullptr;
};

WindowState& state() {
    static WindowState windowState;
    return windowState;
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
// Mesa's other threads (its shader cache's among them) would each take a
// malloc arena of their own, 64 MiB of address space, when they happen to
// meet another thread in malloc, so that under a limit whether the renderer
// had room depended on timing (docs/testing.md). One arena makes what it
// maps the same every time.
void rasterizeInOneThreadUnderAnAddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        setenv("LP_NUM_THREADS", "0", 0);
        mallopt(M_ARENA_MAX, 1);
    }
}

int ignoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// Between another client destroying the window and the program hearing of it,
// the first picture's GL calls, a redraw or a buffer swap are refused because
// the window no longer exists. The core protocol reports that as BadWindow or
// BadDrawable, GLX as its own GLXBadDrawable, numbered after the extension's
// first error; freeglut draws into the window itself, so either names the
// window. The DestroyNotify ahead of the error in the stream ends the program
// next. Any other error is still the previous handler's, Xlib's by default,
// which prints it and ends the program with status 1.
bool isAboutTheGoneWindow(const WindowState& window, const XErrorEvent& error) {
    if (window.topLevel == None || error.resourceid != window.topLevel) {
        return false;
    }
    return error.error_code == BadWindow || error.error_code == BadDrawable ||
           (window.glxFirstError && error.error_code == *window.glxFirstError + GLX_BAD_DRAWABLE);
}

int toleratingTheWindowsEnd(Display* display, XErrorEvent* error) {
    const WindowState& window = state();
    if (isAboutTheGoneWindow(window, *error)) {
        return 0;
    }
    return window.previousErrorHandler != nullptr ? window.previousErrorHandler(display, error) : 0;
}

// Once the window exists: errors about it may come back from any request
// that names it from now on, the properties set below among them.
void watchForTheWindowsEnd(Display* display, Window window) {
    WindowState& ours = state();
    if (ours.topLevel != None) {
        return;
    }
    ours.topLevel = window;
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError) != 0) {
        ours.glxFirstError = firstError;
    }
    ours.previousErrorHandler = XSetErrorHandler(toleratingTheWindowsEnd);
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

bool isTheWindowsEnd(const XEvent& event) {
    return event.type == DestroyNotify && state().topLevel != None &&
           event.xdestroywindow.window == state().topLevel;
}

[[noreturn]] void endWithTheWindow() {
    XSetErrorHandler(ignoreXErrors);
    std::exit(0);
}

void endIfTheWindowIsGone(const XEvent& event) {
    if (isTheWindowsEnd(event)) {
        endWithTheWindow();
    }
}

using EventPredicate = Bool(Display*, XEvent*, XPointer);

// What freeglut's XPeekIfEvent waits for.
struct PeekedFor {
    EventPredicate* predicate;
    XPointer argument;
};

Bool peekedForOrTheWindowsEnd(Display* display, XEvent* event, XPointer wanted) {
    const auto* peekedFor = reinterpret_cast<const PeekedFor*>(wanted);
    return static_cast<Bool>(isTheWindowsEnd(*event) ||
                             peekedFor->predicate(display, event, peekedFor->argument) != 0);
}

}  // namespace

void preparePlatform(int argc, char** argv, int width, int height) {
    openClosedStandardDescriptors(argc > 0 ? argv[0] : "kolvane");
    rasterizeInOneThreadUnderAnAddressSpaceLimit();
    endUnlessTheRendererHasRoom();
    const std::string displayName = displayNameForGlut(argc, argv);
    endOnTheConnectionsLoss(displayName);
    endUnlessTheScreenExists(displayName);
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
    static auto* const xlib = libraryFunction<decltype(XSetWMProperties)>("XSetWMProperties");
    WindowState& ours = state();
    XClassHint identity{const_cast<char*>(RESOURCE_NAME), const_cast<char*>(RESOURCE_CLASS)};
    XSizeHints placed{};
    if (normalHints != nullptr && (normalHints->flags & USPosition) != 0 && ours.gravity != 0) {
        placed = *normalHints;
        placed.flags |= PWinGravity;
        placed.win_gravity = ours.gravity;
        normalHints = &placed;
    }
    watchForTheWindowsEnd(display, window);
    xlib(display, window, windowName, iconName, argv, argc, normalHints, wmHints,
         classHints != nullptr ? classHints : &identity);
    setIcons(display, window);
}

// The first time freeglut makes its context current on the window, before
// mapping it, Mesa makes the window's GLX drawable. Mesa 25 cannot make one
// for a window that is already gone: it writes "failed to create drawable"
// to stderr and raises GLXBadContext, which names no resource, so no error
// handler can tell it from any other. The window is therefore looked for
// first, with the server grabbed until the drawable is made, so that no
// other client can destroy it in between; if it is gone already, the
// program ends as for its DestroyNotify. Once made, the drawable only
// brings the errors that name the window, forgiven above.
extern "C" Bool glXMakeContextCurrent(Display* display, GLXDrawable draw, GLXDrawable read,
                                      GLXContext context) {
    static auto* const glx =
        libraryFunction<decltype(glXMakeContextCurrent)>("glXMakeContextCurrent");
    WindowState& ours = state();
    if (ours.drawableMade || ours.topLevel == None || draw != ours.topLevel) {
        return glx(display, draw, read, context);
    }
    XGrabServer(display);
    XWindowAttributes attributes;
    // Refused with BadWindow, forgiven, when the window is gone.
    if (XGetWindowAttributes(display, ours.topLevel, &attributes) == 0) {
        endWithTheWindow();
    }
    const Bool result = glx(display, draw, read, context);
    ours.drawableMade = true;
    // Sent at once: the grab must not outlast the call.
    XUngrabServer(display);
    XFlush(display);
    return result;
}

// The window is gone for good when another client destroys it, and nothing
// would ever end the program; it ends as when the window manager closes the
// window, with status 0. freeglut's clean-up at exit still destroys the
// window it knows, which the server refuses; that is no error any more.
extern "C" int XNextEvent(Display* display, XEvent* event) {
    static auto* const xlib = libraryFunction<decltype(XNextEvent)>("XNextEvent");
    const int result = xlib(display, event);
    endIfTheWindowIsGone(*event);
    return result;
}

// Inside glutCreateWindow freeglut waits with XPeekIfEvent for the window's
// MapNotify, which a window destroyed before it was mapped never sends: the
// wait would never end. Its DestroyNotify ends that wait too, and the program.
extern "C" int XPeekIfEvent(Display* display, XEvent* event, EventPredicate* predicate,
                            XPointer argument) {
    static auto* const xlib = libraryFunction<decltype(XPeekIfEvent)>("XPeekIfEvent");
    PeekedFor wanted{predicate, argument};
    const int result =
        xlib(display, event, peekedForOrTheWindowsEnd, reinterpret_cast<XPointer>(&wanted));
    endIfTheWindowIsGone(*event);
    return result;
}
// NOLINTEND(readability-identifier-naming)
