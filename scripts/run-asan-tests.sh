#!/usr/bin/env bash
# Builds both editions' tests and the offline renderers with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer in a build folder of their own (NODEWHARF_ASAN_BUILD_DIR, default ./build-asan)
# and runs the whole test suite. No plug-ins and no benchmarks, light optimisation with line tables only and
# unoptimised test code, so the build stays short. Fails on a build failure, a failing test or any sanitizer
# report.
#   run-asan-tests.sh [build | test]   only builds, or only runs the tests of a folder built before
set -euo pipefail

step="${1:-all}"
case "$step" in
    all | build | test) ;;
    *) echo "Usage: $0 [build | test]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${NODEWHARF_ASAN_JOBS:-$(nproc)}"

# UndefinedBehaviorSanitizer's checks stay recoverable so that its suppressions apply; halt_on_error stops the
# test at the first report that is not suppressed.
sanitizers="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer"
# Thread-locals in the initial-exec model: the CLAP bundles that the tests load would otherwise keep theirs in
# blocks that glibc allocates through the sanitizer's malloc, whose size GCC 12's LeakSanitizer misreads (it
# looks for a glibc malloc header): its exit check then scans a made-up range and dies ("Tracer caught signal
# 11"). In the static TLS it scans them as every thread's own.
sanitizers="$sanitizers -ftls-model=initial-exec"
if [ "$step" != test ]; then
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
        -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
        -DNODEWHARF_BUILD_PLUGINS=OFF -DNODEWHARF_BUILD_BENCHMARKS=OFF -DNODEWHARF_SANITIZER_BUILD=ON
    cmake --build "$build" --parallel "$jobs"
fi
[ "$step" = build ] && exit 0

# shellcheck source=scripts/asan-environment.sh
source "$root/scripts/asan-environment.sh"

# Static initialisation runs the same in every process of a program, whatever test it is asked for, so the
# initialisation-order checks (two seconds a process for the test programs' thousands of translation units,
# two thirds of a typical test's time) run once per program here and the tests run without them. The test
# programs list their tests; the programs the tests start are run without arguments and must exit normally
# (with their usage status), not on a sanitizer's abort.
initOrder="check_initialization_order=1 strict_init_order=1"
for program in tests/nodewharf_core_tests tests/nodewharf_instrument_tests tests/nodewharf_effect_tests \
    tests/editor/nodewharf_window_tests; do
    ASAN_OPTIONS="$ASAN_OPTIONS $initOrder" "$build/$program" --gtest_list_tests > /dev/null
done
for program in tools/nodewharf_render_instrument tools/nodewharf_render_effect src/scanworker/NodewharfHost; do
    status=0
    ASAN_OPTIONS="$ASAN_OPTIONS $initOrder" "$build/$program" < /dev/null > /dev/null 2>&1 || status=$?
    if [ "$status" -ge 128 ]; then
        echo "$program ended on signal $((status - 128)) while starting under the initialisation-order checks" >&2
        ASAN_OPTIONS="$ASAN_OPTIONS $initOrder" "$build/$program" < /dev/null > /dev/null || true
        exit 1
    fi
done
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" -E "$leakyPluginTests"
ASAN_OPTIONS="$ASAN_OPTIONS detect_leaks=0" ctest --test-dir "$build" --output-on-failure -R "$leakyPluginTests"
