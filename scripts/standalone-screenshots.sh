#!/usr/bin/env bash
# Opens the standalone program on the virtual display, saves a screenshot of it in full screen, leaves full
# screen with F11, saves another, clicks the keyboard and macro toggles of its navigation panel and saves a
# third, then closes it. Fails when the window does not appear.
#   standalone-screenshots.sh <standalone program> <file holding the display name> <screenshot folder>
set -euo pipefail

program="$1"
export DISPLAY="$(cat "$2")"
shots="$3"
mkdir -p "$shots"

# A home of its own, so neither the program's settings nor the maker's folders touch the real ones.
home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
# A label style chosen before, so that the first-run prompt does not cover the editor.
mkdir -p "$home/config/Quillsound"
echo '<Nodewharf_GLOBAL_SETTINGS PatchLabels="descriptive"/>' >"$home/config/Quillsound/Nodewharf.qss"
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$program" >"$home/program.log" 2>&1 &
pid=$!

# The window is made twice at start (full screen makes a new X window), so a search can meet one that just
# went: look again until one stays, for up to a minute on a loaded machine.
window=""
for _ in $(seq 120); do
    window="$(xdotool search --onlyvisible --pid "$pid" --name 'Nodewharf' 2>/dev/null | tail -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "the standalone window did not appear" >&2; cat "$home/program.log" >&2; exit 1; }

# import given no window waits for a click on one, holding the display: never call it without a window, nor
# without a time limit.
shoot() { [ -n "$window" ] && timeout 30 import -window "$window" "$1"; }

# Switching full screen on or off makes a new X window: look the window up again each time.
findWindow() {
    window="$(xdotool search --onlyvisible --pid "$pid" --name 'Nodewharf' 2>/dev/null | tail -n 1 || true)"
    WIDTH=0 HEIGHT=0
    [ -n "$window" ] && eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || true
}

# Looks the window up until the check ($1) holds, trying every half second up to $2 times.
findWindowUntil() {
    for _ in $(seq "$2"); do
        findWindow
        "$1" && return 0
        sleep 0.5
    done
    return 1
}

# The program starts in full screen, covering the display.
full() { [ "$WIDTH" -gt 1320 ]; }
findWindowUntil full 120 || { echo "the standalone window did not start in full screen (${WIDTH}x${HEIGHT})" >&2; exit 1; }
sleep 1
findWindowUntil full 20 || { echo "the full-screen window went (${WIDTH}x${HEIGHT})" >&2; exit 1; }
shoot "$shots/standalone-full-screen.png"

# F11 at the editor leaves full screen; a click on the empty canvas gives the editor the keyboard first.
# A loaded machine may take seconds to switch: each press waits for the window to change before another
# press, which would switch it back.
left() { [ "$WIDTH" -gt 0 ] && [ "$WIDTH" -le 1400 ]; }
for _ in $(seq 8); do
    xdotool mousemove $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    sleep 0.3
    xdotool key F11
    for _ in $(seq 16); do
        sleep 0.5
        findWindow
        left && break
    done
    left && break
done
left || { echo "F11 did not leave full screen (${WIDTH}x${HEIGHT})" >&2; exit 1; }
sleep 1
findWindowUntil left 20 || { echo "the window went after leaving full screen (${WIDTH}x${HEIGHT})" >&2; exit 1; }

# The editor sits in the window's content area: a border on each side and the title bar above.
border=$(((WIDTH - 1320) / 2))
top=$((HEIGHT - 750 - border))

pixel() { shoot "$1" && convert "$1" -format "%[hex:p{$((border + $2)),$((top + $3))}]" info:; }

# Waits (up to a minute: the test suite may be loading the machine) until the probe at window units (x, y)
# shows the colour; echoes the last colour seen.
waitForPixel() {
    local shot="$1" x="$2" y="$3" wanted="$4" seen=""
    for _ in $(seq 120); do
        seen="$(pixel "$shot" "$x" "$y" 2>/dev/null || true)"
        case "$seen" in "$wanted"*) echo "$seen"; return 0 ;; esac
        sleep 0.5
    done
    echo "$seen"
    return 1
}

# The top bar shows once the editor painted; a white key of the keyboard bar shows at the second probe once
# the keyboard toggle opened it; the macro panel's header fill, which the canvas never uses, shows at the third
# once the macro toggle opened the side panel over the canvas.
topBar=242428
whiteKey=E2E1DE
panel=1D232B

seen="$(waitForPixel "$shots/standalone-base-size.png" 300 30 $topBar)" \
    || { echo "the editor did not paint (pixel $seen)" >&2; cat "$home/program.log" >&2; exit 1; }

# The keyboard and macro toggles are the navigation panel's second and third buttons, centred at window units
# (280, 78) and (312, 78): the panel sits 12 inside the canvas at (216, 46), its buttons 18 inside the panel,
# 28 wide with gaps of 4. Each click waits for what it opens, so a loaded machine cannot take the two as one
# double click.
toggle() { xdotool mousemove --window "$window" $((border + $1)) $((top + 78)) click 1; }

toggle 280
seen="$(waitForPixel "$shots/standalone-keyboard.png" 620 730 $whiteKey)" \
    || { echo "the toggle did not open the keyboard bar (pixel $seen)" >&2; cat "$home/program.log" >&2; exit 1; }
rm -f "$shots/standalone-keyboard.png"

toggle 312
shot="$shots/standalone-keyboard-and-macros.png"
seen="$(waitForPixel "$shot" 1175 50 $panel)" \
    || { echo "the toggle did not open the side panel (pixel $seen)" >&2; cat "$home/program.log" >&2; exit 1; }
echo "screenshots in $shots"
