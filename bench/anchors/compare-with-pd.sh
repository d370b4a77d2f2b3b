#!/usr/bin/env bash
# Times a block-based patching engine (Pure Data, Debian's puredata-core, installed when missing) on its two
# anchor patches beside the offline renderer on the matching Nodewharf patches, for the same length of audio
# at the same rate: pinned to one core, the two programs in turn (the first of each pair alternating), and
# prints the median of the paired ratios of whole-process CPU time (user + system).
#
#   NODEWHARF_BUILD_DIR   the build folder with tools/nodewharf_render_instrument (./build)
#   NODEWHARF_BENCH_CORE  the core to pin to (the last one)
#   NODEWHARF_BENCH_RUNS  pairs per patch (5)
#   NODEWHARF_BENCH_BLOCK the renderer's block size (64, Pure Data's own)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${NODEWHARF_BUILD_DIR:-$root/build}"
renderer="$build/tools/nodewharf_render_instrument"
core="${NODEWHARF_BENCH_CORE:-$(($(nproc) - 1))}"
runs="${NODEWHARF_BENCH_RUNS:-5}"
block="${NODEWHARF_BENCH_BLOCK:-64}"
# The anchors quit by themselves after 60 s of audio at this rate.
seconds=60
rate=48000

if ! command -v pd >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get install -y --no-install-recommends puredata-core
fi
[ -x "$renderer" ] || { echo "Build $renderer first." >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# CPU seconds (user + system) of one run of the command, pinned.
cpuSeconds() {
    local TIMEFORMAT='%3U %3S'
    local times
    times="$({ time taskset -c "$core" "$@" >/dev/null 2>&1; } 2>&1)"
    awk '{ printf "%.3f\n", $1 + $2 }' <<<"$times"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# anchor patch, Nodewharf patch, note played
compare() {
    local anchor="$1" patch="$2" note="$3"
    local pdRun=(pd -batch -nosound -r "$rate" -open "$here/$anchor")
    local ourRun=("$renderer" --out "$scratch/out.wav" --patch "$here/$patch" --note "$note:100:0:$seconds"
        --seconds "$seconds" --rate "$rate" --block "$block")
    : >"$scratch/pd" && : >"$scratch/ours" && : >"$scratch/ratios"
    for ((run = 0; run < runs; ++run)); do
        local pdTime ourTime
        if ((run % 2 == 0)); then
            pdTime="$(cpuSeconds "${pdRun[@]}")"
            ourTime="$(cpuSeconds "${ourRun[@]}")"
        else
            ourTime="$(cpuSeconds "${ourRun[@]}")"
            pdTime="$(cpuSeconds "${pdRun[@]}")"
        fi
        echo "$pdTime" >>"$scratch/pd"
        echo "$ourTime" >>"$scratch/ours"
        awk -v a="$ourTime" -v b="$pdTime" 'BEGIN { printf "%.2f\n", a / b }' >>"$scratch/ratios"
    done
    printf '%-18s pd %6.2f s   Nodewharf %6.2f s   ratio %6.2f   (ratios: %s)\n' "$anchor" \
        "$(median <"$scratch/pd")" "$(median <"$scratch/ours")" "$(median <"$scratch/ratios")" \
        "$(paste -sd ' ' "$scratch/ratios")"
}

echo "$seconds s at $rate Hz, block $block, core $core, $runs pairs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
compare default-like.pd default-like.qsp 60
compare scale-16.pd scale-16.qsp 45
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
