#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the README's and the software centres' screenshots in
# docs/screenshots/ from headless runs of the game, so they show the game as
# it is:
#   scripts/screenshots.sh [PATH/TO/tavrick [OUT_DIR]]
# (default: build/tavrick and docs/screenshots). The runs happen in a
# scratch directory, so no settings or scores change. The 320x240 pictures
# are the README's; OUT_DIR/960x720/ holds each three times as large with
# sharp pixels (software centres want at least 620 pixels across), and
# captions.txt beside them the caption of each, for the metainfo once the
# pictures have a web address.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
game=${1:-build/tavrick}
[ -x "$game" ] || { echo "screenshots.sh: no game at $game; build it first (cmake --build build --target tavrick)" >&2; exit 1; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrick-shots-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/run"
ln -s "$root/data" "$work/run/data"
ln -s "$root/packs" "$work/run/packs"
run() { "$game" -C "$work/run" --headless --fast "$@" >"$work/log" || { cat "$work/log" >&2; exit 1; }; }

# The title screen.
cat >"$work/menus.rpl" <<'RPL'
130 QUIT
RPL
run --replay "$work/menus.rpl" --shot "58:$out/title.png"

# The main menu, options, high scores and level choice.
scripts/menu_shots.sh "$game" "$out" >/dev/null

# A starter level played by its recorded solution, as a pair vanishes.
run --play "$root/packs/000_tavrick/levels/level7.tvl" \
    --replay "$root/tests/fixtures/replays/000_tavrick/level7.txt" --shot "240:$out/playing.png"

# The editor with a starter level open (a copy: the editor may save it).
cp "$root/packs/000_tavrick/levels/level10.tvl" "$work/run/level.tvl"
run --edit level.tvl --frames 30 --shot "30:$out/editor.png"

# The large pictures, each pixel three by three (ImageMagick's convert).
if command -v convert >/dev/null 2>&1 && convert -version 2>/dev/null | grep -q ImageMagick; then
  mkdir -p "$out/960x720"
  for f in title level-choice playing editor; do
    convert "$out/$f.png" -filter point -resize 300% -strip "PNG24:$out/960x720/$f.png"
  done
  cat >"$out/960x720/captions.txt" <<'TXT'
playing.png	A level in play: slide the bricks so that twins meet
title.png	The title screen
level-choice.png	Choosing a level of the pack, with its preview
editor.png	The level editor
TXT
else
  echo "screenshots.sh: no ImageMagick convert, so no 960x720 pictures (apt-get install imagemagick)" >&2
fi

echo "Screenshots in $out:"
ls "$out"
