#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tavrick for the web browser into build-web/: index.html, the program
# (game.js, game.wasm), the game's data (data.js, data.data: the menus and
# every shipped pack) and the songs, which load after the game has started
# (songs.js, songs.data). Serve the folder with any static web server.
#   scripts/web.sh            build (installs Debian's emscripten if missing)
#   JOBS=N scripts/web.sh     compile with N jobs (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/deps.sh
TAVRICK_PACKAGES=("${TAVRICK_WEB_PACKAGES[@]}")
tavrick_install_deps || { echo "web.sh: the dependencies could not be installed" >&2; exit 1; }

# Debian's emscripten finds its JavaScript helpers only there.
export NODE_PATH=/usr/share/nodejs
obj=${TAVRICK_WEB_OBJ:-$root/build-web-obj}
out=$root/build-web
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
mkdir -p "$obj"
emcmake cmake -S "$root" -B "$obj" -DCMAKE_BUILD_TYPE=Release -DTAVRICK_TESTS=OFF \
  -DTAVRICK_BENCH=OFF -DTAVRICK_TOOLS=OFF "${launcher[@]}" >"$obj/configure.log" 2>&1 ||
  { cat "$obj/configure.log" >&2; exit 1; }
cmake --build "$obj" --target tavrick -j"${JOBS:-3}"

# The data as the game sees it at /game: songs apart, so that the page
# starts without waiting for them.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/main/game" "$stage/songs/game"
cp -r data packs "$stage/main/game/"
( cd "$stage/main" &&
  find game -name '*.ogg' -not -path '*/themes/*' -not -path 'game/data/snd/*' -print0 |
  while IFS= read -r -d '' song; do
    mkdir -p "../songs/$(dirname "$song")"
    mv "$song" "../songs/$song"
  done )

rm -rf "$out"
mkdir -p "$out"
packer=/usr/share/emscripten/tools/file_packager.py
( cd "$stage/main" && python3 "$packer" "$out/data.data" --preload game@/game --js-output="$out/data.js" --no-node >/dev/null )
( cd "$stage/songs" && python3 "$packer" "$out/songs.data" --preload game@/game --js-output="$out/songs.js" --no-node >/dev/null )
cp "$obj/game.js" "$obj/game.wasm" "$out/"
cp dist/web/index.html "$out/"
echo "web.sh: built $out ($(du -sh "$out" | cut -f1)); serve it, e.g. python3 -m http.server -d build-web"
