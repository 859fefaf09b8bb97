// SPDX-License-Identifier: MIT
// The X server going away under the program, killed at a random moment of
// the program's first 150 ms on it: from its first connection, through
// glutInit, the GL context, the render, the window's map and first swap,
// into the event loop. Every run must end with status 1 and a message that
// names the display: never a signal, never a hang. Each run has a server of
// its own, to which the test never connects, so that only the program
// loses its connection.

// GoogleTest comes before Xlib, whose macros (None, Bool, Status) would
// otherwise clash with names inside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "program_fixture.h"
#include "x_harness.h"

namespace {

using window_test::ChildProcess;
using window_test::Milliseconds;
using window_test::TempDirectory;

using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::microseconds;

constexpr int RUNS = 200;
// The kill comes this long at most after the server accepted the program's
// connection.
constexpr Microseconds LONGEST_DELAY{150000};

struct Loss {
    const char* name;
    int signal;
};

std::ostream& operator<<(std::ostream& out, const Loss& loss) { return out << loss.name; }

// What the server has written to its standard error, read as it comes.
struct AuditTrail {
    int fd = -1;
    std::string text;
};

// Waits until the server's audit trail (Xvfb -audit 2 writes a line for each
// client it accepts) reports a connection from the process. Returns an
// empty string then, otherwise why it stopped waiting.
std::string waitForConnectionOf(AuditTrail& audit, ChildProcess& program, Milliseconds timeout) {
    const std::string from = "pid=" + std::to_string(program.pid()) + " ";
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        for (std::size_t line = 0, end; (end = audit.text.find('\n', line)) != std::string::npos;
             line = end + 1) {
            const std::string entry = audit.text.substr(line, end - line);
            if (entry.find(" connected from ") != std::string::npos &&
                entry.find(from) != std::string::npos) {
                return "";
            }
        }
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return "no connection from the program within " + std::to_string(timeout.count()) +
                   " ms";
        }
        pollfd ready[] = {{audit.fd, POLLIN, 0}, {program.exitFd(), POLLIN, 0}};
        if (poll(ready, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            return std::string("poll: ") + std::strerror(errno);
        }
        if ((ready[1].revents & POLLIN) != 0) {
            const std::optional<int> status = program.waitForExit(Milliseconds(0));
            return "the program " +
                   (status ? window_test::describeStatus(*status) : std::string("ended")) +
                   " before it connected";
        }
        if ((ready[0].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[4096];
            const ssize_t got = read(audit.fd, buffer, sizeof buffer);
            if (got == 0) {
                return "the server ended before the program connected";
            }
            if (got > 0) {
                audit.text.append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
}

class ServerLossTest : public testing::TestWithParam<Loss> {};

TEST_P(ServerLossTest, EveryRunEndsWithStatusOneAndAMessage) {
    TempDirectory scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string workingDirectory = scratch.path() + "/cwd";
    std::filesystem::create_directory(workingDirectory);
    const std::string auditPath = scratch.path() + "/audit";
    ASSERT_EQ(mkfifo(auditPath.c_str(), 0600), 0) << std::strerror(errno);
    const std::string stderrPath = scratch.path() + "/stderr";

    std::random_device entropy;
    const unsigned int seed = entropy();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delays(0, LONGEST_DELAY.count() - 1);
    std::map<std::string, int> messages;
    for (int run = 1; run <= RUNS; ++run) {
        const Microseconds delay(delays(random));
        const std::string context = "run " + std::to_string(run) + " (seed " +
                                    std::to_string(seed) + "), the server killed " +
                                    std::to_string(delay.count()) +
                                    " µs after it accepted the "
                                    "program's connection";
        // Opened before the server opens it to write, which would wait for
        // a reader.
        AuditTrail audit{open(auditPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), ""};
        ASSERT_GE(audit.fd, 0) << std::strerror(errno);
        ChildProcess server;
        std::string display;
        ASSERT_EQ(window_test::startXvfb(server, {"-screen", "0", "640x480x24", "-audit", "2"},
                                         auditPath, display),
                  "")
            << context;

        ChildProcess program;
        ChildProcess::Launch launch;
        launch.argv = window_test::kolvaneCommand();
        launch.environment["DISPLAY"] = display;
        launch.workingDirectory = workingDirectory;
        launch.stderrPath = stderrPath;
        ASSERT_EQ(program.start(launch), "") << context;
        ASSERT_EQ(waitForConnectionOf(audit, program, window_test::WINDOW_TIMEOUT), "")
            << context << "\nprogram stderr: " << window_test::readFile(stderrPath);

        // The delay is what the test varies, not a wait for anything.
        std::this_thread::sleep_for(delay);
        ASSERT_EQ(::kill(server.pid(), GetParam().signal), 0) << std::strerror(errno);

        const std::optional<int> status = program.waitForExit(window_test::EXIT_TIMEOUT);
        const std::string message = window_test::readFile(stderrPath);
        ASSERT_TRUE(status) << context << ": still running " << window_test::EXIT_TIMEOUT.count()
                            << " ms later";
        ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
            << context << ": " << window_test::describeStatus(*status)
            << "\nprogram stderr: " << message;
        ASSERT_NE(message.find("'" + display + "'"), std::string::npos)
            << context << ": no message naming the display\nprogram stderr: " << message;
        ++messages[message.substr(0, message.find(display))];
        ASSERT_TRUE(server.waitForExit(window_test::EXIT_TIMEOUT)) << context;
        close(audit.fd);
    }
    std::cout << RUNS << " runs, seed " << seed << ", status 1 in each; their messages:\n";
    for (const auto& [message, count] : messages) {
        std::cout << "  " << count << " x " << message << "...\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, ServerLossTest,
                         testing::Values(Loss{"Killed", SIGKILL}, Loss{"Terminated", SIGTERM}),
                         [](const testing::TestParamInfo<Loss>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
