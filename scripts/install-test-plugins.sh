#!/usr/bin/env bash
# Installs what the tests of plug-in scanning need beyond the build: VST2 plug-ins of other makers from
# Debian 12 (probed by the worker), valgrind (which checks the worker while it probes them) and qtractor, whose
# plug-in scanner probes our CLAP bundles as a real host. Safe to run again: it only calls apt-get when
# something is missing.
set -euo pipefail

packages=(
    valgrind qtractor
    dpf-plugins-vst lsp-plugins-vst zynaddsubfx-vst dragonfly-reverb-vst
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
