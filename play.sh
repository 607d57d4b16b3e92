#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tavrick in Release and starts it from the
# repository root (where data/ and packs/ live). Arguments go to the game.
# Without a display it runs a short headless demo and saves screenshots.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tavrick_install_deps

build=build-release
log="$build/play-build.log"
mkdir -p "$build"
if ! cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVRICK_BENCH=OFF \
      -DTAVRICK_TOOLS=OFF >"$log" 2>&1 ||
   ! cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target tavrick >>"$log" 2>&1; then
  cat "$log" >&2
  echo "play.sh: the build failed (log above, also in $log)" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "./$build/tavrick" "$@"
fi

# No display: scripted runs without a window, in a scratch directory (so no
# settings or scores of yours change), saving screenshots on the way. First a
# tour of the menus (scripts/demo.rpl), then the starter level "Three of a
# Kind" won by its recorded solution: the countdown, play, and the time left
# counted into the score.
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."
echo "Running a short headless demo instead: the menus, then a starter level won by its recorded solution."
demo="$PWD/demo"
rm -rf "$demo"
mkdir -p "$demo/run"
ln -s "$PWD/data" "$demo/run/data"
ln -s "$PWD/packs" "$demo/run/packs"
shotArgs() {
  local shot
  for shot in "$@"; do
    printf '%s\n' --shot "${shot%%:*}:$demo/${shot#*:}.png"
  done
}
mapfile -t tourShots < <(shotArgs 58:menu-1-title 80:menu-2-main 140:menu-3-help 200:menu-4-about)
mapfile -t levelShots < <(shotArgs 30:level-1-countdown-2 100:level-2-countdown-1 \
  140:level-3-countdown-go 175:level-4-push 215:level-5-fall 240:level-6-match \
  258:level-7-win-bonus 270:level-8-win-end)
status=0
"./$build/tavrick" -C "$demo/run" --headless --fast --replay "$PWD/scripts/demo.rpl" \
  "${tourShots[@]}" "$@" >"$demo/output-menus.txt" || status=$?
if [ "$status" -eq 0 ]; then
  "./$build/tavrick" -C "$demo/run" --headless --fast \
    --play "$PWD/packs/000_tavrick/levels/level7.tvl" \
    --replay "$PWD/tests/fixtures/replays/000_tavrick/level7.txt" \
    "${levelShots[@]}" "$@" >"$demo/output-level.txt" || status=$?
fi
echo "Screenshots:"
for f in "$demo"/menu-*.png "$demo"/level-*.png; do echo "  $f"; done
[ -f "$demo/output-level.txt" ] && tail -n 1 "$demo/output-level.txt"
echo "Game output: $demo/output-menus.txt, $demo/output-level.txt"
exit "$status"
