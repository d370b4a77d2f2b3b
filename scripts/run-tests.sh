#!/usr/bin/env bash
# Installs, checks the sources' format (scripts/check-format.sh), builds both editions, the plug-ins, the tests
# and the benchmarks, and runs every test; then the engine tests under ThreadSanitizer and every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, each in a build folder of its own. Fails when the format
# check, a build or any test fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_BUILD_DIR:-$root/build}"
jobs="${NODEWHARF_JOBS:-$(nproc)}"

"$root/scripts/configure.sh"
"$root/scripts/check-format.sh"
"$root/scripts/install-test-plugins.sh"
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# The engine tests again under ThreadSanitizer, in their own build folder.
NODEWHARF_TSAN_JOBS="${NODEWHARF_TSAN_JOBS:-$jobs}" "$root/scripts/run-tsan-tests.sh"

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
NODEWHARF_ASAN_JOBS="${NODEWHARF_ASAN_JOBS:-$jobs}" "$root/scripts/run-asan-tests.sh"
