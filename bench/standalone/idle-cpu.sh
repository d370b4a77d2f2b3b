#!/usr/bin/env bash
# The standalone program at rest: ten modules (bench/standalone/ten-modules.qsp, loaded and fitted as the
# factory "(Init)" preset of a fresh home) in its full-screen window on a virtual display, with "Show signal
# flow" on or off. With "library", the same patch and an empty Host module (host-library.qsp), whose Plugin
# Library is open over the editor, listing one plug-in. Prints the processor time its message thread and the
# whole program took over the given seconds.
#   idle-cpu.sh <standalone program> <file holding the display name> [seconds, 30] [signal flow: on | off]
#               [panel: none | library]
# With "library" it reads where the tab is with the build's bench/nodewharf_host_tab_place (the build folder
# NODEWHARF_BUILD_DIR, default ./build).
set -euo pipefail

program="$1"
export DISPLAY="$(cat "$2")"
seconds="${3:-30}"
flow="${4:-on}"
panel="${5:-none}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
placeTool="${NODEWHARF_BUILD_DIR:-$here/../../build}/bench/nodewharf_host_tab_place"

home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/config/Quillsound" "$home/factory/Nodewharf"
# A label style chosen before, so that the first-run prompt does not cover the editor.
echo '<Nodewharf_GLOBAL_SETTINGS PatchLabels="descriptive"/>' >"$home/config/Quillsound/Nodewharf.qss"
# The factory bank of this home alone, in place of the one installed beside the program.
if [ "$panel" = library ]; then
    cp "$here/host-library.qsp" "$home/factory/Nodewharf/(Init).qsp"
    # A library that lists a plug-in: an empty one would start a scan when it opens.
    mkdir -p "$home/config/Quillsound/Nodewharf/PluginHost"
    echo '<KNOWNPLUGINS><PLUGIN name="MVerb" format="VST" category="Effect" manufacturer="DISTRHO"
        file="/usr/lib/vst/MVerb-vst.so" uniqueId="4d566572" isInstrument="0" numInputs="2"
        numOutputs="2"/></KNOWNPLUGINS>' >"$home/config/Quillsound/Nodewharf/PluginHost/plugins.xml"
else
    cp "$here/ten-modules.qsp" "$home/factory/Nodewharf/(Init).qsp"
fi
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
# The Host module's "Plugins..." tab, where the window's layout puts it in the view that the program last saved
# (every 5 s while it changes): read until two reads an autosave apart agree. The reader runs on a copy of the
# settings folder, so that it changes nothing the program reads.
if [ "$panel" = library ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    place="" last=""
    for _ in $(seq 20); do
        rm -rf "$home/reader"
        mkdir -p "$home/reader"
        cp -r "$home/config" "$home/reader/config"
        place="$(HOME="$home/reader" XDG_CONFIG_HOME="$home/reader/config" XDG_DATA_HOME="$home/reader/data" \
            "$placeTool" "$home/reader/config/Quillsound/Nodewharf.settings" "$WIDTH" "$HEIGHT" 2>/dev/null || true)"
        [ -n "$place" ] && [ "$place" = "$last" ] && break
        last="$place"
        sleep 6
    done
    [ -n "$place" ] && [ "$place" = "$last" ] || { echo "the program saved no settled view (last: $place)" >&2; exit 1; }
    read -r tabX tabY <<<"$place"
    xdotool mousemove --window "$window" "$tabX" "$tabY" click 1
    sleep 2
fi
# Over the top bar, so that no hover changes what the canvas draws.
xdotool mousemove --window "$window" 900 20
sleep 3
if [ "$panel" = library ]; then
    # The card's header, centred in the window, is the card's own colour once the panel is open.
    shown="$(timeout 30 import -window "$window" -crop 1x1+824+350 -depth 8 txt:- | tail -n 1)"
    case "$shown" in
        *"#1B222C"*) ;;
        *) echo "the Plugin Library did not open: $shown" >&2; exit 1 ;;
    esac
fi

ticks() { awk '{ print $14 + $15 }' "$1"; }
mainBefore=$(ticks "/proc/$pid/task/$pid/stat") allBefore=$(ticks "/proc/$pid/stat")
sleep "$seconds"
mainAfter=$(ticks "/proc/$pid/task/$pid/stat") allAfter=$(ticks "/proc/$pid/stat")
awk -v m=$((mainAfter - mainBefore)) -v a=$((allAfter - allBefore)) -v hz="$(getconf CLK_TCK)" \
    -v s="$seconds" -v f="$flow" -v p="$panel" \
    'BEGIN { printf "signal flow %s, panel %s: message thread %.2f s (%.1f %% of a core), whole program %.2f s, over %d s\n",
             f, p, m / hz, 100 * m / hz / s, a / hz, s }'
# A picture of what was measured, when asked for.
if [ -n "${IDLE_CPU_SCREENSHOT:-}" ]; then
    timeout 30 import -window "$window" "$IDLE_CPU_SCREENSHOT"
fi
