#!/usr/bin/env bash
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

# No display: a scripted run without a window. It plays the starter level
# "Three of a Kind" with its recorded winning solution, in a scratch directory
# (so no settings or scores of yours change), and saves the screen during the
# countdown, during play and while the time left is counted into the score.
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."
echo "Running a short headless demo instead: a starter level won by its recorded solution."
demo="$PWD/demo"
rm -rf "$demo"
mkdir -p "$demo/run"
ln -s "$PWD/data" "$demo/run/data"
ln -s "$PWD/packs" "$demo/run/packs"
shots=()
for shot in 30:countdown-2 100:countdown-1 140:countdown-go 175:play-push 215:play-fall \
            240:play-match 300:win-bonus 371:win-end; do
  shots+=(--shot "${shot%%:*}:$demo/${shot#*:}.png")
done
status=0
"./$build/tavrick" -C "$demo/run" --headless --fast \
  --play "$PWD/packs/000_tavrick/levels/level3.tvl" \
  --replay "$PWD/tests/fixtures/replays/level3.txt" \
  "${shots[@]}" "$@" >"$demo/output.txt" || status=$?
echo "Screenshots:"
ls -v "$demo"/*.png | sed 's/^/  /'
tail -n 1 "$demo/output.txt"
echo "Game output: $demo/output.txt"
exit "$status"
