#!/usr/bin/env bash
# Installs the Debian packages that are missing, by what they are for:
#   scripts/setup.sh build   building and running the programs (make, make demo, make install)
#   scripts/setup.sh test    also what the tests need (make test)
#   scripts/setup.sh fuzz    also what the fuzz build needs (make fuzz)
# Without an argument it installs all of them. Safe to run again: it does nothing when
# everything is there. Runs apt-get as root, or through sudo.
set -euo pipefail
build=(cmake g++ make pkg-config libpng-dev libsdl2-dev)
# clang-tidy and clang-format: make tidy, and the house style
test=(python3 libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps imagemagick clang-tidy clang-format)
fuzz=(clang libclang-rt-dev)
[ $# -eq 0 ] && set -- build test fuzz
packages=()
for group in "$@"; do
  case "$group" in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${build[@]}" "${test[@]}") ;;
    fuzz) packages+=("${build[@]}" "${fuzz[@]}") ;;
    *) echo "setup.sh: unknown group '$group' (build, test or fuzz)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
readarray -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
