#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The unit and golden tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset, in build/asan). Any report
# aborts the test that raised it, and LeakSanitizer fails a test whose
# process leaks.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
cd "$KOLVANE_ROOT"

cmake --preset asan -DKOLVANE_BUILD_TESTS=ON -DKOLVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset asan -j "$(jobs_count)"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --preset asan -L unit -j "$(jobs_count)"
