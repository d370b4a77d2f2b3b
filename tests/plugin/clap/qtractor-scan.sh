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

found="$(printf 'CLAP:%s\nCLAP:%s\n' "$1" "$2" | timeout 120 "$scanner" 2>&1)"
echo "$found"
# name | channels of the main audio inputs:outputs | note ports in:out | parameters in:out | abilities | file |
# index in the file | qtractor's id
grep -qF "CLAP|Nodewharf|0:2|1:1|66:0|GUI,EXT,RT|$1|0|0x" <<<"$found"
grep -qF "CLAP|NodewharfFX|2:2|1:1|66:0|GUI,EXT,RT|$2|0|0x" <<<"$found"
