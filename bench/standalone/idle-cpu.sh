#!/usr/bin/env bash
# The standalone program at rest: ten modules (bench/standalone/ten-modules.qsp, loaded and fitted as the
# factory "(Init)" preset of a fresh home) in its full-screen window on a virtual display, with "Show signal
# flow" on or off. Prints the processor time its message thread and the whole program took over the given
# seconds.
#   idle-cpu.sh <standalone program> <file holding the display name> [seconds, 30] [signal flow: on | off]
set -euo pipefail

program="$1"
export DISPLAY="$(cat "$2")"
seconds="${3:-30}"
flow="${4:-on}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/config/Quillsound" "$home/factory/Nodewharf"
# A label style chosen before, so that the first-run prompt does not cover the editor.
echo '<Nodewharf_GLOBAL_SETTINGS PatchLabels="descriptive"/>' >"$home/config/Quillsound/Nodewharf.qss"
# The factory bank of this home alone, in place of the one installed beside the program.
cp "$here/ten-modules.qsp" "$home/factory/Nodewharf/(Init).qsp"
NODEWHARF_FACTORY_PRESETS_DIR="$home/factory" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$program" >"$home/program.log" 2>&1 &
pid=$!

# The window is made twice at start (full screen makes a new X window): look until one stays.
window=""
for _ in $(seq 120); do
    window="$(xdotool search --onlyvisible --pid "$pid" --name 'Nodewharf' 2>/dev/null | tail -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "the standalone window did not appear" >&2; cat "$home/program.log" >&2; exit 1; }
sleep 3
window="$(xdotool search --onlyvisible --pid "$pid" --name 'Nodewharf' | tail -n 1)"

# The signal-flow toggle sits in the navigation panel at window pixels (504, 78), after the four view
# toggles and the three tools.
if [ "$flow" = on ]; then
    xdotool mousemove --window "$window" 504 78 click 1
fi
# Over the top bar, so that no hover changes what the canvas draws.
xdotool mousemove --window "$window" 900 20
sleep 3

ticks() { awk '{ print $14 + $15 }' "$1"; }
mainBefore=$(ticks "/proc/$pid/task/$pid/stat") allBefore=$(ticks "/proc/$pid/stat")
sleep "$seconds"
mainAfter=$(ticks "/proc/$pid/task/$pid/stat") allAfter=$(ticks "/proc/$pid/stat")
awk -v m=$((mainAfter - mainBefore)) -v a=$((allAfter - allBefore)) -v hz="$(getconf CLK_TCK)" \
    -v s="$seconds" -v f="$flow" \
    'BEGIN { printf "signal flow %s: message thread %.2f s (%.1f %% of a core), whole program %.2f s, over %d s\n",
             f, m / hz, 100 * m / hz / s, a / hz, s }'
# A picture of what was measured, when asked for.
if [ -n "${IDLE_CPU_SCREENSHOT:-}" ]; then
    timeout 30 import -window "$window" "$IDLE_CPU_SCREENSHOT"
fi
