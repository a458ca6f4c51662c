#!/usr/bin/env bash
# Whole-process figures of sg8gen's JSON and CSV exchange on a generated save
# file: export to JSON and to CSV, import of each into a copy of the save, and
# `jq -c . >/dev/null` on the same JSON. For each, the median wall time and CPU
# time (user + system) over RUNS runs, taken in turns, and the peak memory
# against the larger of the two files the command reads or writes.
#   bash bench/exchange.sh [GENERALS] [RUNS]     (default 100000 and 5)
# Needs a build with -DSG8_BUILD_BENCH=ON in build/ (bash scripts/build.sh
# -DSG8_BUILD_BENCH=ON), GNU time (/usr/bin/time) and jq.
set -euo pipefail
cd "$(dirname "$0")/.."
generals=${1:-100000}
runs=${2:-5}
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SG8GEN_BACKUP_DIR=$work/history  # each import keeps the replaced file, as it does for a user
sg8gen=$PWD/build/cli/sg8gen

save=$work/save.bytes
build/bench/sg8_roundtrip_bench write "$save" "$generals"
"$sg8gen" export "$save" -o "$work/save.json"
"$sg8gen" export "$save" -o "$work/save.csv"
size_of() { stat -c %s "$1"; }

# name|command|the two files it reads or writes (for the memory ratio)
commands=(
  "export JSON|$sg8gen export $save -o $work/out.json|$save $work/save.json"
  "export CSV|$sg8gen export $save -o $work/out.csv|$save $work/save.csv"
  "import JSON|$sg8gen import $work/target.bytes --from $work/save.json|$save $work/save.json"
  "import CSV|$sg8gen import $work/target.bytes --from $work/save.csv|$save $work/save.csv"
  "jq -c .|jq -c . $work/save.json|$work/save.json $work/save.json"
)
declare -A wall cpu peak
for ((i = 1; i <= runs; i++)); do
  for entry in "${commands[@]}"; do
    IFS='|' read -r name command files <<<"$entry"
    cp "$save" "$work/target.bytes"
    figures=$(/usr/bin/time -f '%e %U %S %M' $command 2>&1 >/dev/null | tail -1)
    read -r seconds user system kb <<<"$figures"
    wall[$name]+="$seconds "
    cpu[$name]+="$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }') "
    [ "${peak[$name]:-0}" -lt "$kb" ] && peak[$name]=$kb
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
jq_wall=$(median <<<"${wall[jq -c .]}")
echo "file: $generals generals; save $(size_of "$save") bytes, JSON $(size_of "$work/save.json") bytes," \
  "CSV $(size_of "$work/save.csv") bytes; $runs runs each; load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-12s %9s %9s %12s %14s %9s\n' "" "wall s" "cpu s" "peak MB" "peak / file" "/ jq"
for entry in "${commands[@]}"; do
  IFS='|' read -r name command files <<<"$entry"
  larger=0
  for f in $files; do [ "$(size_of "$f")" -gt "$larger" ] && larger=$(size_of "$f"); done
  w=$(median <<<"${wall[$name]}")
  c=$(median <<<"${cpu[$name]}")
  awk -v n="$name" -v w="$w" -v c="$c" -v p="${peak[$name]}" -v f="$larger" -v j="$jq_wall" \
    'BEGIN { printf "%-12s %9.2f %9.2f %12.1f %13.2fx %8.2fx\n", n, w, c, p * 1024 / 1e6, p * 1024 / f, w / (j > 0 ? j : 1) }'
done
