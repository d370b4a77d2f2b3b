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
#                             PatchState)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NODEWHARF_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${NODEWHARF_FUZZ_SECONDS:-120}"
jobs="${NODEWHARF_FUZZ_JOBS:-4}"
read -r -a readers <<< "${NODEWHARF_FUZZ_TARGETS:-WavetableFile WavetableXml Tuning SampleFile MidiFile PatchState}"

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

failed=()
for reader in "${readers[@]}"; do
    folder="$(folder_of "$reader")"
    corpus="$build/corpus/$folder"
    artifacts="$build/artifacts/$folder"
    mkdir -p "$corpus" "$artifacts"
    echo "== $reader: $seconds s"
    if ! "$build/fuzz/fuzz_$reader" "$corpus" "$(seeds_of "$reader")" "$root/tests/assets/regressions/$folder" \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -max_len=65536 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 > "$build/$folder.log" 2>&1; then
        failed+=("$reader")
        tail -n 40 "$build/$folder.log"
    fi
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$build/$folder.log" || true
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzzing found inputs for: ${failed[*]} (see $build/artifacts)"
    exit 1
fi
echo "No crash, hang or leak found."
