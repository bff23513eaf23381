#!/usr/bin/env bash
# Runs one harness of the fuzz build and prints its figures:
#   fuzz/run_harness.sh FUZZ_BUILD NAME SECONDS [libFuzzer options, say -jobs=4 -workers=4 or -fork=4]
# The harness grows FUZZ_BUILD/corpus/NAME from the seeds in fuzz/corpus/NAME; a finding
# lands in FUZZ_BUILD/findings/NAME/. It runs in FUZZ_BUILD/logs/NAME, where libFuzzer
# also leaves the logs of its -jobs (fuzz-N.log). The last line gives the executions of
# all jobs or workers together and the edges covered (the most any one job reached).
# Exit status 1 on a finding (the end of the log is shown).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
name=$2
seconds=$3
shift 3
logs=$build/logs/$name
findings=$build/findings/$name
corpus=$build/corpus/$name
mkdir -p "$logs" "$findings" "$corpus"
rm -f "$logs"/fuzz-*.log "$logs"/log.txt

maxlen=4096
case $name in
  language_pack) maxlen=12000 ;;
  game_phase | remote_files | editor_session) maxlen=20000 ;;
esac
dict=()
[ -f "$root/fuzz/$name.dict" ] && dict=("-dict=$root/fuzz/$name.dict")

echo "== $name: $seconds s $*"
touch "$logs/.start"
(cd "$logs" && "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=$maxlen -print_final_stats=1 \
   "${dict[@]}" "$@" -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$name" > "$logs/log.txt" 2>&1)
status=$?

# Each job's log (or the one log of a single process or of -fork, whose figures are the
# workers' together): its final count, else its last progress line.
shopt -s nullglob
job_logs=("$logs"/fuzz-*.log)
[ ${#job_logs[@]} -eq 0 ] && job_logs=("$logs/log.txt")
execs=0
edges=0
for log in "${job_logs[@]}"; do
  n=$(grep -a -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n 1 | grep -a -o '[0-9]*$')
  [ -z "$n" ] && n=$(grep -a -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  e=$(grep -a -o ' cov: [0-9]*' "$log" | tail -n 1 | grep -a -o '[0-9]*$')
  execs=$((execs + ${n:-0}))
  [ "${e:-0}" -gt "$edges" ] && edges=$e
done

new_findings=$(find "$findings" -type f -newer "$logs/.start" \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
if [ $status -ne 0 ] || [ "$new_findings" -gt 0 ]; then
  tail -n 60 "$logs/log.txt"
  for log in "${job_logs[@]}"; do grep -a -l -E 'ERROR|check failed' "$log" > /dev/null && tail -n 60 "$log"; done
  echo "== $name: finding in $findings/ ($execs executions)"
  exit 1
fi
echo "== $name: $execs executions in ${#job_logs[@]} job(s), $edges edges"
