// SPDX-License-Identifier: MIT
// libxcb hands back no reply, no setup and no extension data once the
// connection is gone, and says why only to a caller that asks
// xcb_connection_has_error. Mesa's GLX does not ask where it reads the
// extension data and replies; so the functions of libxcb that hand back
// such a pointer are defined here, where the dynamic linker binds every
// library's calls to them (Xlib's and libxcb's own calls among them), and end
// the program when the pointer is missing because the connection is gone.
// An X error in a reply still comes back to its caller, as before.
#include "connection_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdio>

#include "library_function.h"

namespace {

std::string& displayName() {
    static std::string name;
    return name;
}

[[noreturn]] void endWithTheLostConnection() {
    std::fprintf(stderr, "kolvane: lost the connection to the X server of display '%s'\n",
                 displayName().c_str());
    // Not exit(): its handlers would call into GL, which may be locked by
    // the call that the loss cut short.
    _exit(1);
}

int endOnXlibsIoError(Display* /*display*/) { endWithTheLostConnection(); }

template <typename Result>
Result* presentOrEnd(xcb_connection_t* connection, Result* result) {
    if (result == nullptr && xcb_connection_has_error(connection) != 0) {
        endWithTheLostConnection();
    }
    return result;
}

}  // namespace

void endOnTheConnectionsLoss(const std::string& name) {
    displayName() = name;
    XSetIOErrorHandler(endOnXlibsIoError);
    // A request written after the server closed the connection would raise
    // SIGPIPE, which kills the program before Xlib or libxcb learn of the
    // loss; ignored, the write fails with EPIPE, and they do. The program
    // starts no other programs, which would inherit it.
    std::signal(SIGPIPE, SIG_IGN);
}

// NOLINTBEGIN(readability-identifier-naming): libxcb's names and parameters.
extern "C" const xcb_setup_t* xcb_get_setup(xcb_connection_t* c) {
    static auto* const xcb = libraryFunction<decltype(xcb_get_setup)>("xcb_get_setup");
    return presentOrEnd(c, xcb(c));
}

extern "C" const xcb_query_extension_reply_t* xcb_get_extension_data(xcb_connection_t* c,
                                                                     xcb_extension_t* ext) {
    static auto* const xcb =
        libraryFunction<decltype(xcb_get_extension_data)>("xcb_get_extension_data");
    return presentOrEnd(c, xcb(c, ext));
}

extern "C" void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request,
                                    xcb_generic_error_t** e) {
    static auto* const xcb = libraryFunction<decltype(xcb_wait_for_reply)>("xcb_wait_for_reply");
    return presentOrEnd(c, xcb(c, request, e));
}

extern "C" void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request,
                                      xcb_generic_error_t** e) {
    static auto* const xcb =
        libraryFunction<decltype(xcb_wait_for_reply64)>("xcb_wait_for_reply64");
    return presentOrEnd(c, xcb(c, request, e));
}

extern "C" xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* c) {
    static auto* const xcb = libraryFunction<decltype(xcb_wait_for_event)>("xcb_wait_for_event");
    return presentOrEnd(c, xcb(c));
}

extern "C" xcb_generic_event_t* xcb_wait_for_special_event(xcb_connection_t* c,
                                                           xcb_special_event_t* se) {
    static auto* const xcb =
        libraryFunction<decltype(xcb_wait_for_special_event)>("xcb_wait_for_special_event");
    return presentOrEnd(c, xcb(c, se));
}
// NOLINTEND(readability-identifier-naming)
