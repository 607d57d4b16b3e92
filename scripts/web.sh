#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tavrick for the web browser into build-web/: index.html, the program
# (game.js, game.wasm), the game's data (data.js, data.data: the menus and
# every shipped pack) and the songs, one file each under songs/, which the
# page fetches when the game first wants them (songs.js lists them). Serve
# the folder with any static web server.
#   scripts/web.sh            build (installs Debian's emscripten if missing)
#   JOBS=N scripts/web.sh     compile with N jobs (default 3)
#   TAVRICK_WEB_DEBUG=1 scripts/web.sh
#                             a build that checks every memory access and
#                             names the functions in a crash's trace, into
#                             build-web-obj-debug and build-web-debug
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/deps.sh
TAVRICK_PACKAGES=("${TAVRICK_WEB_PACKAGES[@]}")
tavrick_install_deps || { echo "web.sh: the dependencies could not be installed" >&2; exit 1; }

# Debian's emscripten finds its JavaScript helpers only there.
export NODE_PATH=/usr/share/nodejs
debug=()
if [ "${TAVRICK_WEB_DEBUG:-0}" = 1 ]; then
  obj=${TAVRICK_WEB_OBJ:-$root/build-web-obj-debug}
  out=$root/build-web-debug
  debug=("-DCMAKE_EXE_LINKER_FLAGS=-sASSERTIONS=2 -sSAFE_HEAP=1 -sSTACK_OVERFLOW_CHECK=2 -g2"
         "-DCMAKE_CXX_FLAGS=-g2")
else
  obj=${TAVRICK_WEB_OBJ:-$root/build-web-obj}
  out=$root/build-web
fi
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
mkdir -p "$obj"
emcmake cmake -S "$root" -B "$obj" -DCMAKE_BUILD_TYPE=Release -DTAVRICK_TESTS=OFF \
  -DTAVRICK_BENCH=OFF -DTAVRICK_TOOLS=OFF "${launcher[@]}" "${debug[@]}" >"$obj/configure.log" 2>&1 ||
  { cat "$obj/configure.log" >&2; exit 1; }
cmake --build "$obj" --target tavrick -j"${JOBS:-3}"

# The data as the game sees it at /game, without the songs: each song is a
# file of its own beside the page, fetched the first time the game wants it
# (songs.js lists them), so the first screen waits for none of them.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/game"
cp -r data packs "$stage/game/"
rm -rf "$out"
mkdir -p "$out/songs"
( cd "$stage/game" &&
  find . -name '*.ogg' -not -path '*/themes/*' -not -path './data/snd/*' -printf '%P\0' |
  python3 -c '
import json, os, shutil, sys
out = sys.argv[1]
songs = {}
for song in sorted(p for p in sys.stdin.read().split("\0") if p):
    os.makedirs(os.path.dirname(os.path.join(out, "songs", song)), exist_ok=True)
    shutil.move(song, os.path.join(out, "songs", song))
    songs[song] = os.path.getsize(os.path.join(out, "songs", song))
with open(os.path.join(out, "songs.js"), "w") as f:
    f.write("// The songs the game may ask for, by their path under its data folder.\n")
    f.write("var tavrickSongs = " + json.dumps(songs, indent=1) + ";\n")
' "$out" )
packer=/usr/share/emscripten/tools/file_packager.py
( cd "$stage" && python3 "$packer" "$out/data.data" --preload game@/game --js-output="$out/data.js" --no-node >/dev/null )
cp "$obj/game.js" "$obj/game.wasm" "$out/"
cp dist/web/index.html "$out/"
echo "web.sh: built $out ($(du -sh "$out" | cut -f1)); serve it, e.g. python3 -m http.server -d build-web"
