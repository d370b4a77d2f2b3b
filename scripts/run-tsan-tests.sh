#!/usr/bin/env bash
# Builds the core tests with ThreadSanitizer in a build folder of its own (NODEWHARF_TSAN_BUILD_DIR, default
# ./build-tsan) and runs the suites of tests/thread-sanitizer-suites.txt: the engine tests, whose stress test
# renders while another thread edits, the display snapshot readers, which copy what a writer thread publishes,
# and the kept face layouts, which threads fill at once. The folder compiles only the test files of those
# suites, with light optimisation and line tables only (the test code unoptimised), so the build stays short.
# Fails on a build failure, a failing test or a reported race.
#   run-tsan-tests.sh [build | test]   only builds, or only runs the tests of a folder built before
set -euo pipefail

step="${1:-all}"
case "$step" in
    all | build | test) ;;
    *) echo "Usage: $0 [build | test]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_TSAN_BUILD_DIR:-$root/build-tsan}"
jobs="${NODEWHARF_TSAN_JOBS:-$(nproc)}"

if [ "$step" != test ]; then
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNODEWHARF_SANITIZE_THREAD=ON \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DNODEWHARF_BUILD_PLUGINS=OFF -DNODEWHARF_BUILD_BENCHMARKS=OFF -DNODEWHARF_SANITIZER_BUILD=ON
    cmake --build "$build" --parallel "$jobs" --target nodewharf_core_tests
fi
[ "$step" = build ] && exit 0

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
suites="$(grep -E '^[A-Za-z]' "$root/tests/thread-sanitizer-suites.txt" | paste -sd '|')"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" -R "^core\.($suites)"
