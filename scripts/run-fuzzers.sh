#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of their own, and runs each for a bounded time. A crashing, hanging or leaking input is
# written to the build folder's artifacts/<reader>/; keep it under tests/assets/regressions/<reader>/ so the
# ordinary tests replay it. Fails when any target found something.
#
#   NODEWHARF_FUZZ_BUILD_DIR  build folder (default ./build-fuzz)
#   NODEWHARF_FUZZ_SECONDS    time per target (default 120)
#   NODEWHARF_FUZZ_JOBS       parallel compile jobs (default 4)
#   NODEWHARF_FUZZ_TARGETS    readers to run (default: WavetableFile WavetableXml Tuning SampleFile MidiFile
#                             PatchState SettingsFile)
#   NODEWHARF_FUZZ_LARGE_MB   largest input of the patch reader's second job, in MiB (default 4)
#
# The patch and state reader runs twice: with inputs up to 64 KiB, and in a second job with inputs up to
# NODEWHARF_FUZZ_LARGE_MB, seeded also with a patch of more distinct names than the reader takes, where the
# bounds on a text's size, depth and names matter.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${NODEWHARF_FUZZ_SECONDS:-120}"
jobs="${NODEWHARF_FUZZ_JOBS:-4}"
large_mb="${NODEWHARF_FUZZ_LARGE_MB:-4}"
read -r -a readers <<< "${NODEWHARF_FUZZ_TARGETS:-WavetableFile WavetableXml Tuning SampleFile MidiFile PatchState SettingsFile}"

"$root/scripts/install-deps.sh"
if ! dpkg-query -W -f='${Status}' clang libclang-rt-14-dev 2>/dev/null | grep -c "install ok installed" | grep -q 2; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends clang libclang-rt-14-dev
fi

sanitizers="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fsanitize=fuzzer-no-link"
sanitizers+=" -fsanitize-ignorelist=$root/fuzz/sanitizer-ignorelist.txt -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DNODEWHARF_BUILD_FUZZERS=ON -DNODEWHARF_BUILD_TESTS=OFF -DNODEWHARF_BUILD_BENCHMARKS=OFF \
    -DNODEWHARF_BUILD_PLUGINS=OFF
targets=()
for reader in "${readers[@]}"; do
    targets+=("fuzz_$reader")
done
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

folder_of() {
    case "$1" in
        WavetableFile) echo wavetable-file ;;
        WavetableXml) echo wavetable-xml ;;
        Tuning) echo tuning ;;
        SampleFile) echo sample-file ;;
        MidiFile) echo midi-file ;;
        PatchState) echo patch-state ;;
        SettingsFile) echo settings-file ;;
    esac
}

# The seeds of the newer readers are files that their tests read.
seeds_of() {
    case "$1" in
        MidiFile) echo "$root/tests/tools/render/midi" ;;
        PatchState) echo "$root/tests/engine/processor/kept" ;;
        *) echo "$root/fuzz/assets/seeds/$(folder_of "$1")" ;;
    esac
}

# A patch text of 20,000 distinct attribute names over 20 elements: past the reader's bound on names.
write_many_names() {
    awk 'BEGIN {
        printf "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Nodewharf schema=\"1\"><GRAPH/>"
        for (e = 0; e < 20; ++e) {
            printf "<e%d", e
            for (a = 0; a < 1000; ++a) printf " a%d_%d=\"1\"", e, a
            printf "/>"
        }
        printf "</Nodewharf>\r\n"
    }' > "$1"
}

# run_job NAME READER FOLDER MAX_LEN SEED_FOLDERS...
failed=()
run_job() {
    local name="$1" reader="$2" folder="$3" max_len="$4"
    shift 4
    local corpus="$build/corpus/$folder" artifacts="$build/artifacts/$folder"
    mkdir -p "$corpus" "$artifacts"
    echo "== $name: $seconds s, inputs up to $max_len bytes"
    if ! "$build/fuzz/fuzz_$reader" "$corpus" "$@" \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -max_len="$max_len" \
        -artifact_prefix="$artifacts/" -print_final_stats=1 > "$build/$folder.log" 2>&1; then
        failed+=("$name")
        tail -n 40 "$build/$folder.log"
    fi
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$build/$folder.log" || true
}

for reader in "${readers[@]}"; do
    folder="$(folder_of "$reader")"
    run_job "$reader" "$reader" "$folder" 65536 "$(seeds_of "$reader")" "$root/tests/assets/regressions/$folder"
    if [ "$reader" = PatchState ]; then
        large_seeds="$build/seeds/patch-state-large"
        mkdir -p "$large_seeds"
        write_many_names "$large_seeds/many-names.qsp"
        run_job "PatchState (large inputs)" PatchState patch-state-large $((large_mb * 1024 * 1024)) \
            "$large_seeds" "$(seeds_of PatchState)" "$root/tests/assets/regressions/$folder"
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzzing found inputs for: ${failed[*]} (see $build/artifacts)"
    exit 1
fi
echo "No crash, hang or leak found."
