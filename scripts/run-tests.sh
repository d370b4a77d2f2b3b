#!/usr/bin/env bash
# Installs, checks the sources' format (scripts/check-format.sh), builds both editions, the plug-ins, the tests
# and the benchmarks, and runs every test; then the engine tests under ThreadSanitizer and every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, each in a build folder of its own, built while the plain
# build's tests run. Fails when the format check, a build or any test fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_BUILD_DIR:-$root/build}"
jobs="${NODEWHARF_JOBS:-$(nproc)}"

"$root/scripts/configure.sh"
"$root/scripts/check-format.sh"
"$root/scripts/install-test-plugins.sh"
cmake --build "$build" --parallel "$jobs"

# The window tests take turns on one display and leave most cores idle for most of the run: the sanitizer
# builds (ThreadSanitizer's engine tests, then the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, each in a build folder of its own) run meanwhile, their output kept aside.
sanitizerLog="$build/sanitizer-builds.log"
(
    NODEWHARF_TSAN_JOBS="${NODEWHARF_TSAN_JOBS:-$jobs}" "$root/scripts/run-tsan-tests.sh" build
    NODEWHARF_ASAN_JOBS="${NODEWHARF_ASAN_JOBS:-$jobs}" "$root/scripts/run-asan-tests.sh" build
) >"$sanitizerLog" 2>&1 &
sanitizerBuilds=$!
tests=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" || tests=$?
builds=0
wait "$sanitizerBuilds" || builds=$?
if [ "$builds" -ne 0 ]; then
    cat "$sanitizerLog"
    echo "The sanitizer builds failed (exit $builds)." >&2
    exit "$builds"
fi
echo "The sanitizer builds are done; their output is in $sanitizerLog."
[ "$tests" -eq 0 ] || exit "$tests"

NODEWHARF_TSAN_JOBS="${NODEWHARF_TSAN_JOBS:-$jobs}" "$root/scripts/run-tsan-tests.sh" test
NODEWHARF_ASAN_JOBS="${NODEWHARF_ASAN_JOBS:-$jobs}" "$root/scripts/run-asan-tests.sh" test
