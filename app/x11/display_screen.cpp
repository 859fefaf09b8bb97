// SPDX-License-Identifier: MIT
#include "display_screen.h"

#include <X11/Xlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// More digits than any int has: no display has that many screens (the
// protocol counts them in one byte).
constexpr std::size_t MOST_SCREEN_DIGITS = 9;

// A display name split as Xlib splits it: after the last colon the display
// number, then, after a dot, the screen number.
struct SplitName {
    std::string display;  // the name without its screen part
    std::string screen;   // the text after the dot, as written
};

std::optional<SplitName> splitAtTheScreen(const std::string& name) {
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t dot = name.find('.', colon);
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    return SplitName{name.substr(0, dot), name.substr(dot + 1)};
}

// A screen number as strtoul reads it: blanks, a sign, digits and nothing
// after them. The digits come without leading zeros, so that "-0" and "000"
// are screen 0 as they are to Xlib.
struct WrittenScreen {
    bool negative = false;
    std::string digits;
};

std::optional<WrittenScreen> readScreen(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    WrittenScreen screen;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        screen.negative = text[at] == '-';
        ++at;
    }
    const std::size_t firstDigit = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    if (at == firstDigit || at != text.size()) {
        return std::nullopt;
    }
    const std::size_t firstNonZero = text.find_first_not_of('0', firstDigit);
    screen.digits = firstNonZero == std::string::npos ? "" : text.substr(firstNonZero);
    return screen;
}

bool isAScreenOf(const WrittenScreen& screen, int count) {
    if (screen.digits.empty()) {
        return true;
    }
    return !screen.negative && screen.digits.size() <= MOST_SCREEN_DIGITS &&
           std::atoi(screen.digits.c_str()) < count;
}

// The display's screen count, or nothing if it cannot be opened.
std::optional<int> screenCount(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return std::nullopt;
    }
    const int count = ScreenCount(connection);
    XCloseDisplay(connection);
    return count;
}

}  // namespace

std::string displayNameForGlut(int argc, char** argv) {
    // As freeglut reads its options: the value of -display or -geometry is
    // never an option, and of several -display options the last one counts.
    std::string name;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            name = argv[++i];
        } else if (std::strcmp(argv[i], "-geometry") == 0) {
            ++i;
        }
    }
    // Xlib takes an empty name for DISPLAY too.
    if (name.empty()) {
        const char* fromEnvironment = std::getenv("DISPLAY");
        name = fromEnvironment != nullptr ? fromEnvironment : "";
    }
    return name;
}

void endUnlessTheScreenExists(const std::string& displayName) {
    const std::optional<SplitName> split = splitAtTheScreen(displayName);
    if (!split) {
        return;
    }
    const std::optional<WrittenScreen> screen = readScreen(split->screen);
    // Screen 0 is on every display; only another one needs the count.
    if (!screen || isAScreenOf(*screen, 1)) {
        return;
    }
    const std::optional<int> count = screenCount(split->display);
    if (!count || isAScreenOf(*screen, *count)) {
        return;
    }
    const std::string written =
        split->screen.substr(split->screen.find_first_not_of(" \t\n\v\f\r"));
    if (*count == 1) {
        std::fprintf(stderr,
                     "kolvane: the display '%s' names screen %s, but %s has only screen 0\n",
                     displayName.c_str(), written.c_str(), split->display.c_str());
    } else {
        std::fprintf(stderr,
                     "kolvane: the display '%s' names screen %s, but %s has only screens 0 to %d\n",
                     displayName.c_str(), written.c_str(), split->display.c_str(), *count - 1);
    }
    std::exit(EXIT_FAILURE);
}
