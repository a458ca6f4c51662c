#!/usr/bin/env bash
# Whole-process figures for `sg8gen set` on a generated save file, beside `cp` of
# the same file: the median wall time of each over RUNS runs (taken in turns, so
# that both see the same machine) and sg8gen's peak memory against the file's size.
#   bash bench/whole_process.sh [GENERALS] [RUNS]     (default 100000 and 15)
# Needs a build with -DSG8_BUILD_BENCH=ON in build/ (bash scripts/build.sh
# -DSG8_BUILD_BENCH=ON) and GNU time (/usr/bin/time, Debian's package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
generals=${1:-100000}
runs=${2:-15}
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SG8GEN_BACKUP_DIR=$work/history  # each save keeps the replaced file, as it does for a user

file=$work/save.bytes
build/bench/sg8_roundtrip_bench write "$file" "$generals"
size=$(stat -c %s "$file")

now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
set_ms=() cp_ms=() cpsync_ms=() peaks=()
for ((i = 1; i <= runs; i++)); do
  start=$(now); cp "$file" "$work/copy.bytes"; cp_ms+=($((($(now) - start) / 1000000)))
  start=$(now); cp "$file" "$work/copy.bytes"; sync "$work/copy.bytes"; cpsync_ms+=($((($(now) - start) / 1000000)))
  start=$(now)
  peak=$(/usr/bin/time -f %M build/cli/sg8gen set "$file" --index 5 "baseStrength=$i" 2>&1 >/dev/null | tail -1)
  set_ms+=($((($(now) - start) / 1000000)))
  peaks+=("$peak")
done

set_median=$(printf '%s\n' "${set_ms[@]}" | median)
cp_median=$(printf '%s\n' "${cp_ms[@]}" | median)
cpsync_median=$(printf '%s\n' "${cpsync_ms[@]}" | median)
peak_kb=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
echo "file: $generals generals, $size bytes; $runs runs each"
echo "sg8gen set:  median ${set_median} ms (runs: ${set_ms[*]})"
echo "cp:          median ${cp_median} ms (runs: ${cp_ms[*]})"
echo "cp + sync:   median ${cpsync_median} ms"
awk -v s="$set_median" -v c="$cp_median" -v cs="$cpsync_median" \
  'BEGIN { printf "set / cp:    %.1f x   set / (cp + sync): %.1f x\n", s / (c > 0 ? c : 1), s / (cs > 0 ? cs : 1) }'
awk -v p="$peak_kb" -v f="$size" 'BEGIN { printf "peak memory: %.1f MB = %.2f x the file\n", p * 1024 / 1e6, p * 1024 / f }'
