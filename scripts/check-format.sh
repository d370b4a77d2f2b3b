#!/usr/bin/env bash
# Checks the C++ sources against .clang-format with clang-format 14: prints each tracked .h/.cpp under src/,
# tests/, bench/, tools/ and fuzz/ that formatting would change, and fails when there is one.
# With --fix, formats those files in place instead.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${NODEWHARF_JOBS:-$(nproc)}"

fix=false
case "${1:-}" in
    "") ;;
    --fix) fix=true ;;
    *) echo "Usage: $0 [--fix]" >&2; exit 2 ;;
esac

# Another major version formats differently, so only 14 will do.
clang_format=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1 \
        && "$candidate" --version | grep -q 'clang-format version 14\.'; then
        clang_format="$(command -v "$candidate")"
        break
    fi
done
if [ -z "$clang_format" ]; then
    echo "clang-format 14 not found: run scripts/install-deps.sh" >&2
    exit 2
fi

cd "$root"
files=()
while IFS= read -r -d '' file; do
    files+=("$file")
done < <(git ls-files -z -- {src,tests,bench,tools,fuzz}/'*.h' {src,tests,bench,tools,fuzz}/'*.cpp')
if [ ${#files[@]} -eq 0 ]; then
    exit 0
fi

# A broken .clang-format would otherwise report every file as unformatted.
"$clang_format" --style=file --dump-config "${files[0]}" >/dev/null

# Whole batches first, as most files match; a batch that does not is checked file by file. Each batch
# writes its own list, so parallel output never mixes.
lists="$(mktemp -d)"
trap 'rm -rf "$lists"' EXIT
printf '%s\0' "${files[@]}" \
    | xargs -0 -n 16 -P "$jobs" sh -c '
        lists="$1"; clang_format="$2"; shift 2
        "$clang_format" --style=file --dry-run -Werror "$@" >/dev/null 2>&1 && exit 0
        for f; do
            "$clang_format" --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || printf "%s\n" "$f"
        done >"$lists/$$"' sh "$lists" "$clang_format"
unformatted="$(find "$lists" -type f -exec cat {} + | LC_ALL=C sort)"

if [ -z "$unformatted" ]; then
    exit 0
fi

if $fix; then
    printf '%s\n' "$unformatted" | tr '\n' '\0' | xargs -0 -n 16 -P "$jobs" "$clang_format" --style=file -i
    echo "Formatted:"
    printf '%s\n' "$unformatted" | sed 's/^/    /'
    exit 0
fi

echo "Not formatted as .clang-format says (scripts/check-format.sh --fix formats them):"
printf '%s\n' "$unformatted" | sed 's/^/    /'
exit 1
