#!/usr/bin/env bash
# Runs a whole turn of the add-on on a freshly generated sample game and shows what
# the players receive. Usage: scripts/demo.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
game=$PWD/demo/game
rm -rf demo
mkdir -p demo
"$build/mkgame" "$game" --seed 2026 --players 1,2,3,4,5 --turn 12
cp "$build/data/LANG.PLN" "$game/LANG.PLN"

rule() { printf '\n\033[1m==== %s ====\033[0m\n' "$*"; }

rule "The players' messages as the host queued them"
"$build/oxdump" "$game" messages

# The game master runs the add-on three times a turn; the path is given DOS-style,
# upper case with a trailing backslash, as the host's hooks pass it.
dos_path="$(echo "$game" | tr '[:lower:]' '[:upper:]')\\"
for phase in 1 2 3; do
  rule "Phase $phase: orbitax $dos_path"
  "$build/orbitax" "$dos_path" </dev/null
done

rule "What the players receive (the queue after the turn)"
"$build/oxdump" "$game" messages

rule "What the add-on wrote into HOST.LOG"
tr -d '\r' < "$game/HOST.LOG" | tail -n +4

if [ -s "$game/ORBIXERR.LOG" ]; then
  rule "ORBIXERR.LOG"
  tr -d '\r' < "$game/ORBIXERR.LOG"
fi
printf '\nThe sample game is in %s; run the phases again with: %s/orbitax %s\n' "$game" "$build" "$game"
