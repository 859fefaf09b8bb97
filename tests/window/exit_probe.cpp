// SPDX-License-Identifier: MIT
// Preloaded (LD_PRELOAD) into the processes of a run under Wine, it acts at
// the exit of the one whose name (/proc/self/comm) is KOLVANE_PROBE_NAME:
//
// - with KOLVANE_PROBE_SLOW_EXIT set, that exit takes three seconds longer,
//   in the C library's exit handlers, as a busy machine can make Mesa's and
//   the other libraries' clean-up take. Under Wine that comes after the
//   Windows process has ended, when wineserver kills a Unix process that has
//   not gone within a second;
// - with KOLVANE_PROBE_LAYOUT_FILE naming a file, it writes there the
//   process's personality (/proc/self/personality) and its maps' [heap]
//   line: whether Wine's process was laid out without randomization, where
//   its heap can never take the addresses that Wine keeps for itself.
//
// tools/windows/check.sh (the test windows.exit) runs both.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int SLOW_EXIT_SECONDS = 3;

bool isTheProbedProcess() {
    const char* wanted = std::getenv("KOLVANE_PROBE_NAME");
    if (wanted == nullptr || *wanted == '\0') {
        return false;
    }
    std::FILE* comm = std::fopen("/proc/self/comm", "r");
    if (comm == nullptr) {
        return false;
    }
    char name[64] = {};
    const bool read = std::fgets(name, sizeof name, comm) != nullptr;
    std::fclose(comm);
    name[std::strcspn(name, "\n")] = '\0';
    return read && std::strcmp(name, wanted) == 0;
}

// The lines of /proc/self/FILE that contain text (all of them for an empty
// text), appended to out.
void copyLines(const char* file, const char* text, std::FILE* out) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/%s", file);
    std::FILE* in = std::fopen(path, "r");
    if (in == nullptr) {
        return;
    }
    char line[512];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        if (std::strstr(line, text) != nullptr) {
            std::fputs(line, out);
        }
    }
    std::fclose(in);
}

__attribute__((destructor)) void atExit() {
    if (!isTheProbedProcess()) {
        return;
    }
    const char* layoutFile = std::getenv("KOLVANE_PROBE_LAYOUT_FILE");
    if (layoutFile != nullptr && *layoutFile != '\0') {
        if (std::FILE* out = std::fopen(layoutFile, "w")) {
            copyLines("personality", "", out);
            copyLines("maps", "[heap]", out);
            std::fclose(out);
        }
    }
    if (std::getenv("KOLVANE_PROBE_SLOW_EXIT") != nullptr) {
        timespec left{SLOW_EXIT_SECONDS, 0};
        while (nanosleep(&left, &left) != 0) {
        }
    }
}

}  // namespace
