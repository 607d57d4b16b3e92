#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per frame of the real game, headless, counted by valgrind's
# callgrind with one dump per pass of the main loop (the main thread's
# instructions only; the sound loader and the mixer run on threads of their
# own). Scenes: the headless demo, the title's logo burst, New Game from the
# title into the first level, the first level of
# each shipped pack played to its end with its recorded solution, and the
# editor opened on a level of each pack's theme.
#
#   scripts/frame_cost.sh [BUILD_DIR] [SCENE...]     (default: build, every scene)
#
# Prints each scene's frames, median and worst, then the worst ten frames of
# all. Counts repeat exactly from run to run (the fast clock and replays make
# every run the same); a Release or RelWithDebInfo build gives the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
game=$(realpath "$build/tavrick")
command -v valgrind >/dev/null || { echo "frame_cost: valgrind is missing" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The title: wait for it to settle, burst the logo with Y, watch it fall.
printf '40 Y down\n41 Y up\n150 QUIT\n' >"$work/burst.rpl"
# From the title through New Game into the default pack's first level.
printf '%s\n' '60 B down' '61 B up' '100 B down' '101 B up' '140 B down' '141 B up' \
  '180 B down' '181 B up' '400 QUIT' >"$work/newgame.rpl"

declare -A scenes=(
  [demo]="--replay scripts/demo.rpl"
  [burst]="--replay $work/burst.rpl"
  [newgame]="--replay $work/newgame.rpl"
  [tavrick0]="--play packs/000_tavrick/levels/level0.tvl --replay tests/fixtures/replays/000_tavrick/level0.txt"
  [machines0]="--play packs/010_machines/levels/level0.tvl --replay tests/fixtures/replays/010_machines/level0.txt"
  [portals0]="--play packs/020_portals/levels/level0.tvl --replay tests/fixtures/replays/020_portals/level0.txt"
  [edit_tavrick]="--edit packs/000_tavrick/levels/level0.tvl --frames 40"
  [edit_machines]="--edit packs/010_machines/levels/level0.tvl --frames 40"
  [edit_portals]="--edit packs/020_portals/levels/level0.tvl --frames 40"
)
order=(demo burst newgame tavrick0 machines0 portals0 edit_tavrick edit_machines edit_portals)
[ $# -gt 0 ] && order=("$@")

: >"$work/all.txt"
printf '%-14s %7s %12s %12s\n' scene frames median worst
for name in "${order[@]}"; do
  args=${scenes[$name]:-}
  [ -n "$args" ] || { echo "frame_cost: no scene $name" >&2; exit 2; }
  mkdir -p "$work/$name"
  # shellcheck disable=SC2086
  valgrind --tool=callgrind "--dump-before=frameStart*" --separate-threads=yes \
    --callgrind-out-file="$work/$name/cg.out" "$game" --headless --fast $args \
    >"$work/$name/log.txt" 2>&1 || true
  # The main thread's dumps, in order: the first is the start-up up to the first
  # frame, dump N+1 is frame N.
  for f in "$work/$name"/cg.out.*-01; do
    part=${f%-01}
    part=${part##*.}
    total=$(awk '/^(summary|totals):/ { print $2; exit }' "$f")
    echo "$name $((part - 1)) ${total:-0}"
  done | sort -k2,2n >"$work/$name/frames.txt"
  cat "$work/$name/frames.txt" >>"$work/all.txt"
  sort -k3,3n "$work/$name/frames.txt" | awk -v n="$name" '{ v[NR] = $3 } END {
      printf "%-14s %7d %12d %12d\n", n, NR, v[int((NR + 1) / 2)], v[NR] }'
done
echo
echo "worst ten frames (frame 0 is the start-up before the first frame):"
sort -k3,3nr "$work/all.txt" | head -10 | awk '{ printf "  %-14s frame %5d %12d\n", $1, $2, $3 }'
echo "worst ten frames after the start-up:"
awk '$2 > 0' "$work/all.txt" | sort -k3,3nr | head -10 | awk '{ printf "  %-14s frame %5d %12d\n", $1, $2, $3 }'
