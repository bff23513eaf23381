#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# Safe to run again: it does nothing when everything is there.
set -euo pipefail
packages=(cmake g++ make pkg-config python3 libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libsdl2-dev
          xvfb xdotool x11-apps imagemagick
          clang libclang-rt-14-dev)  # the last two for the fuzz build (make fuzz)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
