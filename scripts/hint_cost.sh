#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a hint costs: every level of every shipped pack is test-played
# headless, the countdown skipped and a hint asked for on the first frame of
# play; the game's own log line gives the hint's processor time. Prints the
# markdown table of docs/levels.md (levels numbered from 1) and the load
# average it ran at. A figure, not a test: exit status 0 unless a run failed.
#
# usage: scripts/hint_cost.sh [BINARY]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/tavrick}")
work=$(mktemp -d /tmp/tavrick-hint-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
ln -s "$root/data" "$work/game/data"
ln -s "$root/packs" "$work/game/packs"
# Help1 skips the countdown, Help2 asks for the hint.
printf '1 HELP1 down\n2 HELP1 up\n3 HELP2 down\n4 HELP2 up\n' >"$work/hint.rpl"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

before=$(cut -d' ' -f1 /proc/loadavg)
packs=()
for p in "$root"/packs/*/levels/level0.tvl; do packs+=("$(basename "$(dirname "$(dirname "$p")")")"); done
declare -A cost
most=0
for pack in "${packs[@]}"; do
  n=0
  while [ -f "$root/packs/$pack/levels/level$n.tvl" ]; do
    out=$("$bin" -C "$work/game" --headless --fast --play "$root/packs/$pack/levels/level$n.tvl" \
      --replay "$work/hint.rpl" --frames 2000 2>&1) || true
    cpu=$(sed -nE 's/^Hint: .*\(([0-9.]+) s of CPU\).*/\1/p' <<<"$out" | head -1)
    if [ -z "$cpu" ]; then
      echo "no hint logged for $pack level $n" >&2
      exit 1
    fi
    cost[$pack,$n]=$(awk -v c="$cpu" 'BEGIN { printf "%.2f s", c }')
    n=$((n + 1))
  done
  [ "$n" -gt "$most" ] && most=$n
done
printf '| level |'
for pack in "${packs[@]}"; do printf ' %s |' "$pack"; done
printf '\n|---|'
for _ in "${packs[@]}"; do printf -- '---|'; done
printf '\n'
for n in $(seq 0 $((most - 1))); do
  printf '| %d |' $((n + 1))
  for pack in "${packs[@]}"; do printf ' %s |' "${cost[$pack,$n]:--}"; done
  printf '\n'
done
echo "load average $before before, $(cut -d' ' -f1 /proc/loadavg) after" >&2
