#!/usr/bin/env bash
# Debian's qtractor probes both CLAP bundles with its plug-in scanner, as it does when it scans ~/.clap, and must
# find each with its name, its audio and MIDI ports and its parameters. Skipped (77) without qtractor
# (scripts/install-test-plugins.sh installs it).
#   qtractor-scan.sh <instrument bundle> <effect bundle>
set -euo pipefail

scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
if [ ! -x "$scanner" ]; then
    echo "qtractor is not installed"
    exit 77
fi

# A bundle built with AddressSanitizer needs its runtime loaded first, before the scanner's own libraries:
# preload the runtime the bundle links. The leaks of the scanner's own code at its exit are not ours to check.
preload=()
runtime="$(ldd "$1" | awk '$1 ~ /^libasan\.so/ { print $3 }' || true)"
if [ -n "$runtime" ]; then
    preload=(env "LD_PRELOAD=$runtime" "ASAN_OPTIONS=${ASAN_OPTIONS:-} detect_leaks=0")
fi

status=0
found="$(printf 'CLAP:%s\nCLAP:%s\n' "$1" "$2" | timeout 120 "${preload[@]}" "$scanner" 2>&1)" || status=$?
echo "$found"
if [ "$status" -ne 0 ]; then
    echo "the scanner exited with $status" >&2
    exit "$status"
fi
# name | channels of the main audio inputs:outputs | note ports in:out | parameters in:out | abilities | file |
# index in the file | qtractor's id
grep -qF "CLAP|Nodewharf|0:2|1:1|66:0|GUI,EXT,RT|$1|0|0x" <<<"$found"
grep -qF "CLAP|NodewharfFX|2:2|1:1|66:0|GUI,EXT,RT|$2|0|0x" <<<"$found"
