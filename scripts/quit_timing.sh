#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long quitting takes, with the sound device open (SDL's disk driver, so
# the mixer really runs) and without one:
#   - a one-frame headless-video run, start to exit (median and worst of 10);
#   - in a window under Xvfb, from the frame before a close request (a
#     replay's QUIT, which is what the window's close button sends) to the
#     end of the process: the time of a screenshot taken after that frame to
#     the exit. The close request itself is handled one frame (20 ms) later.
#
# usage: scripts/quit_timing.sh [BINARY]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/tavrick}")
work=$(mktemp -d /tmp/tavrick-quit-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
ln -s "$root/data" "$work/game/data"
ln -s "$root/packs" "$work/game/packs"
now() { date +%s.%N; }

stats() {  # values in ms on stdin: median and max
  sort -n | awk '{v[NR]=$1} END {if (NR) printf "median %.0f ms, max %.0f ms\n", v[int((NR+1)/2)], v[NR]; else print "no run got that far"}'
}

for audio in disk nosuchdriver; do
  for i in $(seq 10); do
    t0=$(now)
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=$audio SDL_DISKAUDIOFILE=/dev/null \
      "$bin" -C "$work/game" --frames 1 > /dev/null 2>&1 || true
    t1=$(now)
    awk -v a="$t0" -v b="$t1" 'BEGIN {print (b - a) * 1000}'
  done | stats | sed "s/^/one-frame run, audio driver $audio: /"
done

if command -v xvfb-run > /dev/null; then
  printf '60 QUIT\n' > "$work/quit.rpl"
  for audio in disk nosuchdriver; do
    for i in $(seq 5); do
      rm -f "$work/shot.png"
      SDL_AUDIODRIVER=$audio SDL_DISKAUDIOFILE=/dev/null xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c "'$bin' -C '$work/game' --replay '$work/quit.rpl' --shot 59:'$work/shot.png' > /dev/null 2>&1; date +%s.%N > '$work/end'" || true
      if [ -f "$work/shot.png" ]; then
        awk -v a="$(stat -c %.9Y "$work/shot.png")" -v b="$(cat "$work/end")" 'BEGIN {print (b - a) * 1000}'
      fi
    done | stats | sed "s/^/window under Xvfb, audio driver $audio, frame before the close request to exit: /"
  done
fi
