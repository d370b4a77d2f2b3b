#!/usr/bin/env bash
# Opens the standalone program on the virtual display, saves a screenshot, clicks the keyboard and macro
# toggles of its navigation panel and saves another, then closes it. Fails when the window does not appear.
#   standalone-screenshots.sh <standalone program> <file holding the display name> <screenshot folder>
set -euo pipefail

program="$1"
export DISPLAY="$(cat "$2")"
shots="$3"
mkdir -p "$shots"

# A home of its own, so neither the program's settings nor the maker's folders touch the real ones.
home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$program" >"$home/program.log" 2>&1 &
pid=$!

window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name 'Nodewharf' | head -n 1)"
[ -n "$window" ] || { echo "the standalone window did not appear" >&2; exit 1; }
sleep 2
import -window "$window" "$shots/standalone-base-size.png"

# The editor sits in the window's content area: a border on each side and the title bar above.
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - 1320) / 2))
top=$((HEIGHT - 750 - border))
# The keyboard and macro toggles are the navigation panel's second and third buttons, centred at window units
# (280, 78) and (312, 78): the panel sits 12 inside the canvas at (216, 46), its buttons 18 inside the panel,
# 28 wide with gaps of 4.
for x in 280 312; do
    xdotool mousemove --window "$window" $((border + x)) $((top + 78)) click 1
    sleep 0.5
done
sleep 1
shot="$shots/standalone-keyboard-and-macros.png"
import -window "$window" "$shot"

# The side panel's tab strip now shows its dark well where the canvas was.
well="$(convert "$shot" -format "%[hex:p{$((border + 1196)),$((top + 612))}]" info:)"
case "$well" in
    15191F*) echo "screenshots in $shots" ;;
    *) echo "the toggles did not open the side panel (pixel $well)" >&2; exit 1 ;;
esac
