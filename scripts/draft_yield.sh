#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the level generator delivers: `levelsolve draft` for each single
# mechanic and each pair of them, asking for 3 drafts with its defaults,
# stopped after SECONDS (120 unless set); at most two orders at a time.
# Prints a markdown table (order, drafts kept, seconds to the third, tries)
# and the load average before and after. A figure, not a test: the time is
# the wall clock of a shared machine.
#
# usage: scripts/draft_yield.sh [LEVELSOLVE] [ORDER...]
#   ORDER is a mechanic or two joined by a comma (default: all 15)
#   environment: SECONDS_EACH (120), THREADS (2), PARALLEL (2), SEED (1)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/tools/levelsolve/levelsolve}")
shift || true
each=${SECONDS_EACH:-120}
threads=${THREADS:-2}
parallel=${PARALLEL:-2}
seed=${SEED:-1}
orders=("$@")
if [ ${#orders[@]} -eq 0 ]; then
  mechs=(oneway lift platform glue teleport)
  for ((i = 0; i < ${#mechs[@]}; i++)); do orders+=("${mechs[i]}"); done
  for ((i = 0; i < ${#mechs[@]}; i++)); do
    for ((j = i + 1; j < ${#mechs[@]}; j++)); do orders+=("${mechs[i]},${mechs[j]}"); done
  done
fi
work=$(mktemp -d /tmp/tavrick-drafts-XXXXXX)
trap 'rm -rf "$work"' EXIT

# One order. The run stops once it has kept three drafts, so its own length
# (taken when it ends) is the time to the third.
run() {
  local order=$1 dir="$work/${1/,/+}"
  mkdir -p "$dir/out"
  local start=$EPOCHREALTIME
  timeout "$each" "$bin" draft "$dir/out" --mechanics "$order" --count 3 --threads "$threads" --seed "$seed" \
    >"$dir/log" 2>&1 || true
  echo "$start $EPOCHREALTIME" >"$dir/time"
}

before=$(cut -d' ' -f1 /proc/loadavg)
running=0
for order in "${orders[@]}"; do
  run "$order" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
after=$(cut -d' ' -f1 /proc/loadavg)

echo "| order | kept | seconds to the third | tries |"
echo "| --- | ---: | ---: | ---: |"
for order in "${orders[@]}"; do
  log="$work/${order/,/+}/log"
  last=$(grep '^tries [0-9]*, kept' "$log" | tail -1 || true)
  kept=$(echo "$last" | sed -n 's/.* kept \([0-9]*\);.*/\1/p')
  tries=$(echo "$last" | sed -n 's/^tries \([0-9]*\),.*/\1/p')
  third=-
  if grep -q '^draft 3 (try' "$log"; then third=$(awk '{ printf "%.1f", $2 - $1 }' "${log%log}time"); fi
  echo "| ${order/,/+} | ${kept:-0} | $third | ${tries:-0} |"
done
echo
echo "load average $before before, $after after; $threads threads, $parallel orders at a time, ${each} s each, seed $seed"
