#!/usr/bin/env bash
# Runs the window tests and the plug-in scanner tests several times in a row on a few cores while stress-ng
# keeps every other core of the machine busy, as on a loaded build machine. Fails when any test of any run
# fails; the load stops when the script ends, however it ends.
#   run-tests-under-load.sh [build folder]   ./build by default; an AddressSanitizer folder (build-asan, made
#                                            by scripts/run-asan-tests.sh build) runs them under its sanitizers
# Environment:
#   NODEWHARF_LOAD_CORES   the tests' cores, as taskset takes them (default 0-7); the other online cores get
#                          the load
#   NODEWHARF_LOAD_RUNS    runs in a row (default 3)
#   NODEWHARF_LOAD_JOBS    CTest's parallel tests (default: as many as the tests' cores)
#   NODEWHARF_LOAD_NICE    stress-ng's niceness (default 19: the cores stay busy, yet other work of a shared
#                          machine comes first; 0 loads them as hard as the tests)
#   NODEWHARF_LOAD_TESTS   the CTest regex of the tests to run (default: the window and scanner tests)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cores="${NODEWHARF_LOAD_CORES:-0-7}"
runs="${NODEWHARF_LOAD_RUNS:-3}"
niceness="${NODEWHARF_LOAD_NICE:-19}"
scanner='ScannerTest|CoordinatorTest|DiscoveryTest|ScanThreadTest|PluginListScan|PluginScanConnection|NodewharfHost|WorkerDiagnostics|ScanWorkerRequests|PluginHostLog'
chosen="${NODEWHARF_LOAD_TESTS:-^window\.|^core\.($scanner)\.}"

if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "No tests in $build: build it first." >&2
    exit 2
fi

if ! command -v stress-ng >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends stress-ng
fi

# A CPU list ("0-3,6") one number a line.
expand() {
    local part
    local IFS=,
    for part in $1; do
        if [[ "$part" == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
    done
}
testCores=$(expand "$cores")
otherCores=$(expand "$(cat /sys/devices/system/cpu/online)" | grep -vxF "$testCores" | paste -sd, || true)
jobs="${NODEWHARF_LOAD_JOBS:-$(echo "$testCores" | wc -l)}"

# The load and the running CTest, ended however the script ends: a signal's trap runs while the script
# waits for them.
stress=""
tests=""
stopAll() {
    local pid
    for pid in $tests $stress; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    tests=""
    stress=""
}
trap stopAll EXIT
trap 'exit 130' INT TERM
if [ -n "$otherCores" ]; then
    count=$(expand "$otherCores" | wc -l)
    nice -n "$niceness" stress-ng --cpu "$count" --taskset "$otherCores" --quiet &
    stress=$!
    echo "Load: stress-ng on cores $otherCores (nice $niceness); tests on cores $cores, $jobs at a time."
else
    echo "No core is left for the load; tests on cores $cores, $jobs at a time." >&2
fi

ctestOn() {
    local status=0
    taskset -c "$cores" ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "$@" &
    tests=$!
    wait "$tests" || status=$?
    tests=""
    return "$status"
}

# Under AddressSanitizer the chosen tests that load other makers' plug-ins run apart, without leak checking.
leaky=""
if grep -q -- "-fsanitize=address" "$build/CMakeCache.txt" 2>/dev/null; then
    # shellcheck source=scripts/asan-environment.sh
    source "$root/scripts/asan-environment.sh"
    leaky=$(ctest --test-dir "$build" -N -R "$chosen" | sed -n 's/^ *Test *#[0-9]*: //p' | grep -E "$leakyPluginTests" |
        sed 's/[][.*^$()+?{}|\\]/\\&/g; s/.*/^&$/' | paste -sd'|' || true)
fi

failed=0
summary=()
for run in $(seq "$runs"); do
    echo "=== Run $run of $runs: $(date +%T)"
    start=$(date +%s)
    status=0
    if [ -n "$leaky" ]; then
        ctestOn -R "$chosen" -E "$leaky" || status=$?
        ASAN_OPTIONS="$ASAN_OPTIONS detect_leaks=0" ctestOn -R "$leaky" || status=$?
    else
        ctestOn -R "$chosen" || status=$?
    fi
    seconds=$(($(date +%s) - start))
    summary+=("run $run: $([ "$status" -eq 0 ] && echo green || echo "FAILED") in $((seconds / 60)) min $((seconds % 60)) s")
    [ "$status" -eq 0 ] || failed=1
done

printf '%s\n' "${summary[@]}"
exit "$failed"
