#!/usr/bin/env bash
# Installs, builds the standalone program and starts it. Extra arguments go to the program.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_BUILD_DIR:-$root/build}"

"$root/scripts/configure.sh"
cmake --build "$build" --parallel "$(nproc)" --target Nodewharf_Standalone
exec "$build/src/plugin/Nodewharf_artefacts/RelWithDebInfo/Standalone/Nodewharf" "$@"
