#!/usr/bin/env bash
# Records the reference renders and patch file hashes in tests/references from the code as it is now, for
# both editions, replacing the old ones. Run it only at a commit whose sound and files are known to be right
# (or when a change of them is intended), and commit what it writes.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_BUILD_DIR:-$root/build}"
jobs="${NODEWHARF_JOBS:-$(nproc)}"
references="$root/tests/references"

[ -f "$build/CMakeCache.txt" ] || "$root/scripts/configure.sh"
cmake --build "$build" --parallel "$jobs" --target nodewharf_instrument_tests nodewharf_effect_tests

rm -rf "$references/instrument" "$references/effect" "$references/windows"
for edition in instrument effect; do
    NODEWHARF_RECORD_REFERENCES="$references" "$build/tests/nodewharf_${edition}_tests" \
        --gtest_filter='ReferenceRenderTest.*:ReferencePatchFiles.*' --gtest_brief=1
done
echo "Recorded $(find "$references" -type f | wc -l) files, $(du -sh "$references" | cut -f1), in $references"
