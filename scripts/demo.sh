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

# Bold headings only on a terminal that takes them.
bold='' plain=''
if [ -t 1 ] && [ -z "${NO_COLOR:-}" ] && [ "${TERM:-dumb}" != dumb ]; then bold=$'\033[1m' plain=$'\033[0m'; fi
rule() { printf '\n%s==== %s ====%s\n' "$bold" "$*" "$plain"; }

rule "The players' messages as the host queued them"
"$build/oxdump" "$game" messages

# The game master runs the add-on three times a turn; the path is given DOS-style,
# upper case with a trailing backslash, as the host's hooks pass it.
dos_path="$(echo "$game" | tr '[:lower:]' '[:upper:]')\\"
for phase in 1 2 3; do
  rule "Phase $phase: orbitax '$dos_path'"
  status=0
  "$build/orbitax" "$dos_path" </dev/null || status=$?
  # 1: the phase ran and logged errors (shown at the end); anything else stops the demo.
  [ "$status" -le 1 ] || { echo "orbitax ended with status $status" >&2; exit "$status"; }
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
