#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per frame of the real game, counted by valgrind's callgrind
# with one dump per pass of the main loop (the main thread's instructions
# only; the loaders and the mixer run on threads of their own). Scenes: the
# headless demo, the title's logo burst, New Game from the title into the
# first level, the first level of each shipped pack played to its end with
# its recorded solution, for every pack there is its first level and the
# editor reached through the menus, and, where Xvfb is installed, the
# default pack's first level in a 1x and a 3x window.
#
#   scripts/frame_cost.sh [--list | --raw] [BUILD_DIR] [SCENE...]
#                                         (default: build, every scene)
#
# Prints each scene's frames, its start-up (everything before the first
# frame), the median and worst frame, then the worst ten frames of all.
# --list prints the scenes' names; --raw prints "SCENE FRAME INSTRUCTIONS"
# lines instead (frame 0 is the start-up), for bench/bench_frame_cost.
# Counts repeat exactly from run to run (the fast clock and replays make
# every run the same); a Release or RelWithDebInfo build gives the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=summary
case ${1:-} in
  --list) mode=list; shift ;;
  --raw) mode=raw; shift ;;
esac
build=${1:-build}
shift || true
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The title: wait for it to settle, burst the logo with Y, watch it fall.
printf '40 Y down\n41 Y up\n150 QUIT\n' >"$work/burst.rpl"
# From the title through New Game into the default pack's first level.
# The first level of a new player opens on the help card: one more B.
printf '%s\n' '60 B down' '61 B up' '100 B down' '101 B up' '140 B down' '141 B up' \
  '180 B down' '181 B up' '220 B down' '221 B up' '440 QUIT' >"$work/newgame.rpl"

# Through the menus as a player goes, so that what a frame loads is seen
# on that frame: the title, the pack row of the main menu, the Nth pack.
choose_pack() {  # N: pack index from 0
  printf '%s\n' '60 B down' '61 B up' '80 UP down' '81 UP up' '100 B down' '101 B up'
  local k
  for ((k = 1; k <= $1; ++k)); do printf '%d DOWN down\n%d DOWN up\n' $((100 + 12 * k)) $((101 + 12 * k)); done
  # Back in the main menu on New Game.
  printf '%s\n' '170 B down' '171 B up'
}
declare -A scenes=(
  [demo]="--headless --replay $PWD/scripts/demo.rpl"
  [burst]="--headless --replay $work/burst.rpl"
  [newgame]="--headless --replay $work/newgame.rpl"
  [tavrick0]="--headless --play $PWD/packs/000_tavrick/levels/level0.tvl --replay $PWD/tests/fixtures/replays/000_tavrick/level0.txt"
  [machines0]="--headless --play $PWD/packs/010_machines/levels/level0.tvl --replay $PWD/tests/fixtures/replays/010_machines/level0.txt"
  [portals0]="--headless --play $PWD/packs/020_portals/levels/level0.tvl --replay $PWD/tests/fixtures/replays/020_portals/level0.txt"
  [junctions0]="--headless --play $PWD/packs/030_junctions/levels/level0.tvl --replay $PWD/tests/fixtures/replays/030_junctions/level0.txt"
  [masters0]="--headless --play $PWD/packs/040_masters/levels/level0.tvl --replay $PWD/tests/fixtures/replays/040_masters/level0.txt"
)
order=(demo burst newgame tavrick0 machines0 portals0 junctions0 masters0)
# Every pack there is: its first level from the main menu (New Game, the
# mode, the level choice, the level's preview, its countdown and first
# seconds, past the help card a new player sees first), and the editor opened
# from the menu (Editor, Create) on its theme.
packs=()
for dir in packs/*/; do [ -f "$dir/info.ini" ] && packs+=("$(basename "$dir")"); done
for i in "${!packs[@]}"; do
  name=${packs[$i]#*_}
  { choose_pack "$i"; printf '%s\n' '190 B down' '191 B up' '230 B down' '231 B up' \
      '270 B down' '271 B up' '310 B down' '311 B up' '490 QUIT'; } >"$work/pack_$name.rpl"
  { choose_pack "$i"; printf '%s\n' '190 DOWN down' '191 DOWN up' '200 DOWN down' '201 DOWN up' \
      '210 DOWN down' '211 DOWN up' '230 B down' '231 B up' '270 B down' '271 B up' '330 QUIT'; } \
    >"$work/edit_$name.rpl"
  scenes[pack_$name]="--headless --replay $work/pack_$name.rpl"
  scenes[edit_$name]="--headless --replay $work/edit_$name.rpl"
  order+=("pack_$name")
done
for i in "${!packs[@]}"; do order+=("edit_${packs[$i]#*_}"); done
# In a window: what the frame costs with its way to the screen.
if command -v Xvfb >/dev/null; then
  for scale in 1 3; do
    scenes[window$scale]="--scale $scale --play $PWD/packs/000_tavrick/levels/level0.tvl --replay $PWD/tests/fixtures/replays/000_tavrick/level0.txt"
    order+=("window$scale")
  done
fi
[ $# -gt 0 ] && order=("$@")
if [ "$mode" = list ]; then
  printf '%s\n' "${order[@]}"
  exit 0
fi

game=$(realpath "$build/tavrick")
command -v valgrind >/dev/null || { echo "frame_cost: valgrind is missing" >&2; exit 1; }

# A display of our own for the window scenes, started when one is asked for.
start_display() {
  [ -n "$xvfb_pid" ] && return 0
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "frame_cost: Xvfb did not start" >&2; exit 1; }
  display=":$(head -n1 "$work/display")"
}

: >"$work/all.txt"
[ "$mode" = summary ] && printf '%-14s %7s %12s %12s %12s %7s\n' scene frames start-up median worst frame
for name in "${order[@]}"; do
  args=${scenes[$name]:-}
  [ -n "$args" ] || { echo "frame_cost: no scene $name" >&2; exit 2; }
  mkdir -p "$work/$name/run"
  # A run directory of its own: progress and records saved beside a checkout
  # (a level already won, a help card already seen) would change the scene.
  ln -s "$PWD/data" "$work/$name/run/data"
  ln -s "$PWD/packs" "$work/$name/run/packs"
  env=(SDL_VIDEODRIVER=dummy)
  if [[ $args != *--headless* ]]; then
    start_display
    env=(SDL_VIDEODRIVER=x11 "DISPLAY=$display")
  fi
  # shellcheck disable=SC2086
  env "${env[@]}" valgrind --tool=callgrind "--dump-before=frameStart*" --separate-threads=yes \
    --callgrind-out-file="$work/$name/cg.out" "$game" -C "$work/$name/run" --fast $args \
    >"$work/$name/log.txt" 2>&1 || true
  # The main thread's dumps, in order: the first is the start-up up to the first
  # frame, dump N+1 is frame N.
  for f in "$work/$name"/cg.out.*-01; do
    [ -e "$f" ] || { echo "frame_cost: $name left no counts (see its log)" >&2; cat "$work/$name/log.txt" >&2; exit 1; }
    part=${f%-01}
    part=${part##*.}
    total=$(awk '/^(summary|totals):/ { print $2; exit }' "$f")
    echo "$name $((part - 1)) ${total:-0}"
  done | sort -k2,2n >"$work/$name/frames.txt"
  cat "$work/$name/frames.txt" >>"$work/all.txt"
  if [ "$mode" = raw ]; then
    cat "$work/$name/frames.txt"
    continue
  fi
  sort -k3,3n "$work/$name/frames.txt" | awk -v n="$name" '
    $2 == 0 { start = $3; next }
    { v[++k] = $3; if ($3 >= worst) { worst = $3; at = $2 } }
    END { printf "%-14s %7d %12d %12d %12d %7d\n", n, k, start, v[int((k + 1) / 2)], worst, at }'
done
[ "$mode" = raw ] && exit 0
echo
echo "worst ten frames after the start-up:"
awk '$2 > 0' "$work/all.txt" | sort -k3,3nr | awk 'NR <= 10' | awk '{ printf "  %-14s frame %5d %12d\n", $1, $2, $3 }'
