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

# No display: a scripted run without a window. It plays scripts/demo.rpl in a
# scratch directory (so no settings or scores of yours change) and saves the
# screen at the frames listed below.
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."
echo "Running a short headless demo instead."
demo="$PWD/demo"
rm -rf "$demo"
mkdir -p "$demo/run"
ln -s "$PWD/data" "$demo/run/data"
ln -s "$PWD/packs" "$demo/run/packs"
shots=()
for f in 10 60 120; do
  shots+=(--shot "$f:$demo/frame-$f.png")
done
"./$build/tavrick" -C "$demo/run" --headless --fast --replay "$PWD/scripts/demo.rpl" \
  "${shots[@]}" "$@" >"$demo/output.txt"
echo "Screenshots:"
ls -v "$demo"/*.png | sed 's/^/  /'
echo "Game output: $demo/output.txt"
