#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The one-frame headless run from start to exit: the time a player waits for
# nothing, and what every end-to-end test pays per run. A figure, not a test:
# it prints the best and the median of RUNS runs (default 20) against the
# budget of 150 ms on a quiet machine, and the load average it ran at, which
# says how quiet the machine was. Exit status 0 unless the game itself failed.
#
# usage: scripts/startup_time.sh [BINARY] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/tavrick}")
runs=${2:-20}
work=$(mktemp -d /tmp/tavrick-start-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
ln -s "$root/data" "$work/game/data"
ln -s "$root/packs" "$work/game/packs"

before=$(cut -d' ' -f1 /proc/loadavg)
times=()
for _ in $(seq "$runs"); do
  t0=$EPOCHREALTIME
  "$bin" -C "$work/game" --headless --fast --frames 1 >/dev/null 2>&1 || {
    echo "the one-frame run failed: $bin -C $work/game --headless --fast --frames 1" >&2
    exit 1
  }
  t1=$EPOCHREALTIME
  times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" -v load="$before $(cut -d' ' -f1 /proc/loadavg)" '
  { v[NR] = $1 }
  END {
    printf "one-frame headless run, start to exit, %d runs: best %.1f ms, median %.1f ms, worst %.1f ms (budget 150 ms on a quiet machine; load average %s)\n",
           runs, v[1], v[int((NR + 1) / 2)], v[NR], load
  }'
