// SPDX-License-Identifier: MIT
// A forced slow exit, preloaded (LD_PRELOAD) into the processes of a run: a
// process whose name (/proc/self/comm) is KOLVANE_SLOW_EXIT_NAME takes three
// seconds longer to exit, in the C library's exit handlers, as a busy machine
// can make Mesa's and the other libraries' clean-up take. Under Wine that
// happens after the Windows process has ended, where wineserver kills a Unix
// process that has not gone within a second; the Windows check shows that
// Wine kills such a process and that tools/windows/wine.sh still gives the
// program's own exit status.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int SLOW_EXIT_SECONDS = 3;

bool isTheSlowProcess() {
    const char* wanted = std::getenv("KOLVANE_SLOW_EXIT_NAME");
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

__attribute__((destructor)) void slowExit() {
    if (isTheSlowProcess()) {
        timespec left{SLOW_EXIT_SECONDS, 0};
        while (nanosleep(&left, &left) != 0) {
        }
    }
}

}  // namespace
