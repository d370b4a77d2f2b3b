#!/usr/bin/env bash
# Writes the factory banks in presets/ from their sources in tools/factorybank, for both editions, replacing
# the old files. Commit what it writes: the files are what ships, and the edition tests check them against
# the sources.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_BUILD_DIR:-$root/build}"
jobs="${NODEWHARF_JOBS:-$(nproc)}"

[ -f "$build/CMakeCache.txt" ] || "$root/scripts/configure.sh"
cmake --build "$build" --parallel "$jobs" --target nodewharf_factory_bank_instrument nodewharf_factory_bank_effect

"$build/tools/nodewharf_factory_bank_instrument" "$root/presets/Nodewharf"
"$build/tools/nodewharf_factory_bank_effect" "$root/presets/NodewharfFX"
