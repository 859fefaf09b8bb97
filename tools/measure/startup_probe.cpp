// SPDX-License-Identifier: MIT
// Starts a GLUT program on the current X display and measures, from the exec,
// how long until its window is mapped and, with --picture, until the window
// shows the finished picture; then quits it with a real 'q' key press and
// reports its exit status and the peak resident memory of the whole run.
//
//   startup_probe [--picture] PROGRAM [ARG...]
//
// prints one line: map_ms=... picture_ms=... peak_rss_kib=... status=...
//
// Nothing is polled on a timer: the window is found by its CreateNotify and
// MapNotify on the root window, and its contents are compared with the
// rendered picture each time the DAMAGE extension reports that they changed.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image.h"
#include "render.h"

namespace {

constexpr int WAIT_MILLISECONDS = 30000;

double nowMilliseconds() {
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(sinceEpoch).count();
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// The lowest bit set in a channel mask and the channel's value at that pixel.
unsigned channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<unsigned>((pixel >> shift) & mask);
}

// The window's rows run top to bottom, the image's bottom to top.
bool showsPicture(Display* display, Window window, const std::vector<unsigned char>& expected) {
    XImage* shot = XGetImage(display, window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return false;
    }
    bool same = true;
    for (int row = 0; row < HEIGHT && same; ++row) {
        const unsigned char* line = expected.data() + 3 * WIDTH * (HEIGHT - 1 - row);
        for (int x = 0; x < WIDTH && same; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, row);
            same = channel(pixel, shot->red_mask) == line[3 * x] &&
                   channel(pixel, shot->green_mask) == line[3 * x + 1] &&
                   channel(pixel, shot->blue_mask) == line[3 * x + 2];
        }
    }
    XDestroyImage(shot);
    return same;
}

std::vector<unsigned char> renderedPicture() {
    Image* image = allocateImage();
    renderImage(*image);
    std::vector<unsigned char> bytes(image->pixels, image->pixels + 3 * WIDTH * HEIGHT);
    delete[] image->pixels;
    delete image;
    return bytes;
}

int openPidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// Waits up to the deadline for an X event or for the child to end; returns
// false on neither.
bool waitForEvent(Display* display, int childFd, double deadline) {
    while (XPending(display) == 0) {
        const int left = static_cast<int>(deadline - nowMilliseconds());
        if (left <= 0) {
            return false;
        }
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {childFd, POLLIN, 0}};
        if (poll(fds, 2, left) < 0 && errno != EINTR) {
            return false;
        }
        if (fds[1].revents != 0) {
            return XPending(display) != 0;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool wantPicture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
    if (wantPicture) {
        ++first;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--picture] PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const std::vector<unsigned char> expected =
        wantPicture ? renderedPicture() : std::vector<unsigned char>();
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMilliseconds();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }
    const int childFd = openPidFd(child);

    Window window = None;
    Damage damage = None;
    double mapped = -1;
    double pictured = -1;
    const double deadline = start + WAIT_MILLISECONDS;
    while ((mapped < 0 || (wantPicture && pictured < 0)) &&
           waitForEvent(display, childFd, deadline)) {
        XEvent event;
        XNextEvent(display, &event);
        bool check = false;
        if (event.type == CreateNotify && window == None && event.xcreatewindow.parent == root) {
            window = event.xcreatewindow.window;
            damage = XDamageCreate(display, window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && event.xmap.window == window) {
            mapped = nowMilliseconds();
            check = true;
        } else if (event.type == damageEvent + XDamageNotify) {
            XDamageSubtract(display, damage, None, None);
            check = mapped >= 0;
        }
        if (check && wantPicture && showsPicture(display, window, expected)) {
            pictured = nowMilliseconds();
        }
    }

    bool measured = mapped >= 0 && (!wantPicture || pictured >= 0);
    if (!measured) {
        std::fprintf(stderr, "%s: the window %s within %d ms\n", argv[first],
                     mapped < 0 ? "was not mapped" : "did not show the picture", WAIT_MILLISECONDS);
    } else {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        const KeyCode q = XKeysymToKeycode(display, XK_q);
        XTestFakeKeyEvent(display, q, True, CurrentTime);
        XTestFakeKeyEvent(display, q, False, CurrentTime);
        XSync(display, False);
        pollfd exited = {childFd, POLLIN, 0};
        if (poll(&exited, 1, WAIT_MILLISECONDS) <= 0) {
            std::fprintf(stderr, "%s did not quit on 'q' within %d ms\n", argv[first],
                         WAIT_MILLISECONDS);
            measured = false;
        }
    }
    if (!measured) {
        kill(child, SIGKILL);
    }
    int status = 0;
    rusage usage;
    wait4(child, &status, 0, &usage);
    if (damage != None) {
        XDamageDestroy(display, damage);
    }
    XCloseDisplay(display);
    if (!measured) {
        return 1;
    }
    std::printf("map_ms=%.1f picture_ms=%.1f peak_rss_kib=%ld status=%d\n", mapped - start,
                wantPicture ? pictured - start : 0.0, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
