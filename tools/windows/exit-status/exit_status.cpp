// SPDX-License-Identifier: MIT
// Runs the rest of its command line as a Windows program, waits for it to
// end and writes its exit status, as Windows gives it to a parent process, to
// the file that KOLVANE_EXIT_STATUS_FILE names; its own exit status is the
// same.
//
// Under Wine a program's Unix exit status is not always its Windows one:
// once the last thread of a Windows process has ended, wineserver gives the
// Unix process one second to finish exiting (the C library's exit handlers,
// Mesa's threads) and then kills it with SIGKILL, status 137, though the
// program ended with 0. A busy machine can take longer than that second. The
// status written here comes from the Windows side, before this program
// itself starts exiting, so it holds whatever happens to either Unix process
// afterwards.
#include <windows.h>

namespace {

constexpr const wchar_t* STATUS_FILE_VARIABLE = L"KOLVANE_EXIT_STATUS_FILE";
// What this program ends with when it cannot run the program at all, as a
// shell says of a command it cannot execute.
constexpr DWORD CANNOT_RUN = 126;

// The command line after this program's own name, as Windows splits the
// first word off: up to the closing quote if it starts with one, else up to
// the first blank.
wchar_t* afterFirstWord(wchar_t* commandLine) {
    wchar_t* at = commandLine;
    if (*at == L'"') {
        ++at;
        while (*at != L'\0' && *at != L'"') {
            ++at;
        }
        if (*at == L'"') {
            ++at;
        }
    } else {
        while (*at != L'\0' && *at != L' ' && *at != L'\t') {
            ++at;
        }
    }
    while (*at == L' ' || *at == L'\t') {
        ++at;
    }
    return at;
}

// Only Windows' own functions, so that nothing of a C runtime runs between
// the program's end and the status on disk.
bool writeAll(HANDLE file, const char* text, DWORD length) {
    DWORD written = 0;
    return WriteFile(file, text, length, &written, nullptr) != 0 && written == length;
}

// The number in decimal, ending at end; returns where it starts.
char* decimal(DWORD number, char* end) {
    char* start = end;
    do {
        *--start = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    return start;
}

// The message on standard error, with Windows' error code when it has one.
void complain(const char* message, DWORD error = ERROR_SUCCESS) {
    const char* end = message;
    while (*end != '\0') {
        ++end;
    }
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    writeAll(errors, "kolvane_exit_status: ", 21);
    writeAll(errors, message, static_cast<DWORD>(end - message));
    if (error != ERROR_SUCCESS) {
        char digits[16];
        char* code = decimal(error, digits + sizeof digits);
        writeAll(errors, " (Windows error ", 16);
        writeAll(errors, code, static_cast<DWORD>(digits + sizeof digits - code));
        writeAll(errors, ")", 1);
    }
    writeAll(errors, "\n", 1);
}

bool writeStatus(const wchar_t* path, DWORD status) {
    char digits[16];
    digits[sizeof digits - 1] = '\n';
    char* start = decimal(status, digits + sizeof digits - 1);
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool complete = writeAll(file, start, static_cast<DWORD>(digits + sizeof digits - start));
    return CloseHandle(file) != 0 && complete;
}

}  // namespace

int main() {
    wchar_t statusFile[MAX_PATH];
    const DWORD pathLength = GetEnvironmentVariableW(STATUS_FILE_VARIABLE, statusFile, MAX_PATH);
    if (pathLength == 0 || pathLength >= MAX_PATH) {
        complain("KOLVANE_EXIT_STATUS_FILE names no file");
        return CANNOT_RUN;
    }
    // The program under test sees the environment it would see without this.
    SetEnvironmentVariableW(STATUS_FILE_VARIABLE, nullptr);

    wchar_t* command = afterFirstWord(GetCommandLineW());
    if (*command == L'\0') {
        complain("usage: kolvane_exit_status PROGRAM [ARGUMENT...]");
        return CANNOT_RUN;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process) == 0) {
        complain("cannot start the program", GetLastError());
        return CANNOT_RUN;
    }
    CloseHandle(process.hThread);
    DWORD status = CANNOT_RUN;
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        GetExitCodeProcess(process.hProcess, &status) == 0) {
        complain("lost track of the program", GetLastError());
        return CANNOT_RUN;
    }
    CloseHandle(process.hProcess);
    if (!writeStatus(statusFile, status)) {
        complain("cannot write the status file", GetLastError());
        return CANNOT_RUN;
    }
    return static_cast<int>(status);
}
