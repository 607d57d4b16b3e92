#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the menus a new player meets first: the main menu, the
# options, the high-score table (with a few made-up results) and the level
# choice, from a headless run of the game:
#   scripts/menu_shots.sh [PATH/TO/tavrick [OUT_DIR]]
# (default: build/tavrick and docs/screenshots). The run happens in a
# scratch directory, so no settings or scores change.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
game=${1:-build/tavrick}
[ -x "$game" ] || { echo "menu_shots.sh: no game at $game; build it first" >&2; exit 1; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrick-menushots-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run/highscores"
ln -s "$root/data" "$work/run/data"
ln -s "$root/packs" "$work/run/packs"

# A table of three campaigns, in the game's own file layout: version,
# progress, counts, then 32-byte results (name, level, score, time, moves, combos).
python3 - "$work/run/highscores/000_tavrick.hig" <<'PY'
import struct, sys
rows = [("Zoe Q-42!", 11, 48210, 1265, 412, 17), ("Ines", 7, 23544, 655, 230, 9),
        ("Tomas B.", 2, 3960, 131, 41, 2)]
data = struct.pack("<4i", 1, 11, 0, len(rows))
for name, lvl, score, t, moves, combos in rows:
    data += name.encode()[:10].ljust(12, b"\0") + struct.pack("<5i", lvl, score, t, moves, combos)
open(sys.argv[1], "wb").write(data)
PY

# Past the title; the main menu; Options; back; Highscores; back; New Game.
cat >"$work/menus.rpl" <<'RPL'
60 B down
61 B up
100 DOWN down
101 DOWN up
104 DOWN down
105 DOWN up
120 B down
121 B up
180 HELP1 down
181 HELP1 up
190 DOWN down
191 DOWN up
200 B down
201 B up
240 HELP1 down
241 HELP1 up
250 B down
251 B up
300 QUIT
RPL
"$game" -C "$work/run" --headless --fast --replay "$work/menus.rpl" \
  --shot "80:$out/main-menu.png" --shot "160:$out/options.png" \
  --shot "230:$out/highscores.png" --shot "290:$out/level-choice.png" >"$work/log" ||
  { cat "$work/log" >&2; exit 1; }
echo "Screenshots in $out: main-menu.png options.png highscores.png level-choice.png"
