#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game: `cmake --install` into a temporary prefix and into a
# DESTDIR staging tree, then the installed program run from another
# directory with a temporary $HOME. It must find its data and packs from its
# own path, write the player's files only below the XDG directories, and
# still run after its tree has been moved.
#   installed_game.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
cmake=${CMAKE_COMMAND:-cmake}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tavrick-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
passed=0 failed=0
ok() { passed=$((passed + 1)); }
bad() { failed=$((failed + 1)); echo "FAIL: $*"; }
expect() {  # expect DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then ok; else bad "$what"; fi
}
has() { grep -qF -- "$2" <<<"$1"; }
modeOf() { stat -c %a "$1" 2>/dev/null; }

# A clean environment: nothing of the caller's XDG settings or data override.
run() {  # run HOME_DIR PROGRAM ARGS... (in $tmp/elsewhere); output in $out, status in $rc
  local home=$1; shift
  out=$(cd "$tmp/elsewhere" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u TAVRICK_DATA_DIR \
    HOME="$home" "$@" 2>&1)
  rc=$?
}

# ---- install into a prefix
prefix=$tmp/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  bad "cmake --install --prefix"
  echo "$passed passed, $failed failed"
  exit 1
fi
for f in bin/tavrick share/tavrick/data/menu/intro.png share/tavrick/data/empty.tvl \
         share/tavrick/packs/000_tavrick/levels/level0.tvl share/tavrick/packs/000_tavrick/info.ini \
         share/applications/example.tavrick.Tavrick.desktop \
         share/metainfo/example.tavrick.Tavrick.metainfo.xml \
         share/icons/hicolor/16x16/apps/tavrick.png share/icons/hicolor/48x48/apps/tavrick.png \
         share/icons/hicolor/256x256/apps/tavrick.png share/man/man6/tavrick.6 \
         share/doc/tavrick/README.md share/doc/tavrick/docs/packs.md; do
  expect "installed $f" test -f "$prefix/$f"
done
expect "the program is executable" test -x "$prefix/bin/tavrick"
# The metainfo, its desktop entry and its icon agree as installed.
expect "installed tree validates" appstreamcli validate-tree --no-net "$prefix"

# ---- the installed game from another directory, with a pack of the player's
home=$tmp/home
mkdir -p "$tmp/elsewhere" "$home"
own=$home/.local/share/tavrick/packs/mine
(umask 077 && mkdir -p "$own/levels")  # as the game itself would make them
cp "$src/packs/000_tavrick/levels/level0.tvl" "$own/levels/level0.tvl"
printf 'packname=Mine\nauthor=Me\ncomment=My own pack\n' >"$own/info.ini"
touch "$tmp/marker"
sleep 1  # file times have a resolution of a second on some file systems
# Into the options and out again, which saves the settings.
cat >"$tmp/options.rpl" <<'RPL'
60 B down
61 B up
90 DOWN down
91 DOWN up
92 DOWN down
93 DOWN up
112 B down
113 B up
150 HELP1 down
151 HELP1 up
200 QUIT
RPL
run "$home" "$prefix/bin/tavrick" --headless --fast --replay "$tmp/options.rpl" --shot 140:shot.png
expect "installed run exits 0 (got $rc)" test "$rc" -eq 0
expect "settings in ~/.config/tavrick" has "$out" "    Settings: $home/.config/tavrick"
expect "high scores in ~/.local/share" has "$out" "    Highscores: $home/.local/share/tavrick/highscores"
expect "editor levels in ~/.local/share" has "$out" "    Editorlevels: $home/.local/share/tavrick/editorlevels"
expect "player packs shown" has "$out" "    Packs: $home/.local/share/tavrick/packs"
expect "data beside the program" has "$out" "    Datafiles: $prefix/share/tavrick"
expect "default pack found" has "$out" "Adding pack 'packs/000_tavrick'"
expect "player's pack found" has "$out" "Adding pack '$own'"
# Every shipped pack and the player's own.
shipped=$(find "$src/packs" -mindepth 1 -maxdepth 1 -type d | wc -l)
expect "shipped and player's packs listed" has "$out" "initPack(); Added $((shipped + 1)) packs."
expect "settings written" test -f "$home/.config/tavrick/settings.ini"
expect "a relative --shot stays in the working directory" test -f "$tmp/elsewhere/shot.png"
for d in .config/tavrick .local/share/tavrick .local/share/tavrick/highscores \
         .local/share/tavrick/editorlevels .local/share/tavrick/packs; do
  expect "$d is owner-only (got $(modeOf "$home/$d"))" test "$(modeOf "$home/$d")" = 700
done

# A won level files its result below XDG_DATA_HOME.
run "$home" "$prefix/bin/tavrick" --headless --fast \
  --play "$prefix/share/tavrick/packs/000_tavrick/levels/level7.tvl" \
  --replay "$src/tests/fixtures/replays/000_tavrick/level7.txt"
expect "level won (status $rc)" test "$rc" -eq 0
expect "high scores written" test -f "$home/.local/share/tavrick/highscores/000_tavrick.hig"

# Nothing written anywhere else: not in the prefix, not in the working
# directory (beside the screenshot asked for), not elsewhere in $HOME.
changed=$(find "$prefix" -newer "$tmp/marker" -print)
expect "nothing written in the prefix: $changed" test -z "$changed"
expect "nothing else in the working directory" test "$(ls -A "$tmp/elsewhere")" = "shot.png"
stray=$(cd "$home" && find . -type f ! -path './.config/tavrick/*' ! -path './.local/share/tavrick/*')
expect "nothing outside the XDG directories: $stray" test -z "$stray"

# ---- the XDG variables move the player's files
run "$home" env XDG_CONFIG_HOME="$tmp/xc" XDG_DATA_HOME="$tmp/xd" "$prefix/bin/tavrick" --headless --fast --frames 2
expect "XDG_CONFIG_HOME used" has "$out" "    Settings: $tmp/xc/tavrick"
expect "XDG_DATA_HOME used" has "$out" "    Highscores: $tmp/xd/tavrick/highscores"
expect "XDG directories made" test -d "$tmp/xd/tavrick/packs"

# ---- a DESTDIR staging tree runs where it is
stage=$tmp/stage
if DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then ok; else
  cat "$tmp/install.log"; bad "DESTDIR install"; fi
expect "staged program" test -x "$stage/usr/bin/tavrick"
run "$home" "$stage/usr/bin/tavrick" --headless --fast --frames 2
expect "staged run exits 0 (got $rc)" test "$rc" -eq 0
expect "staged data found" has "$out" "    Datafiles: $stage/usr/share/tavrick"

# ---- a moved install still finds its data
mv "$prefix" "$tmp/moved"
run "$home" "$tmp/moved/bin/tavrick" --headless --fast --frames 2
expect "moved run exits 0 (got $rc)" test "$rc" -eq 0
expect "moved data found" has "$out" "    Datafiles: $tmp/moved/share/tavrick"

# ---- TAVRICK_DATA_DIR overrides the place beside the program
run "$home" env TAVRICK_DATA_DIR="$stage/usr/share/tavrick" "$tmp/moved/bin/tavrick" --headless --fast --frames 2
expect "override used" has "$out" "    Datafiles: $stage/usr/share/tavrick"
run "$home" env TAVRICK_DATA_DIR="$tmp/nothing" "$tmp/moved/bin/tavrick" --headless --fast --frames 2
expect "a wrong override fails (got $rc)" test "$rc" -eq 255
expect "a wrong override is named" has "$out" "TAVRICK_DATA_DIR is $tmp/nothing"
# Without data anywhere the program says so instead of starting half-blind.
cp "$tmp/moved/bin/tavrick" "$tmp/elsewhere/lonely"
run "$home" "$tmp/elsewhere/lonely" --headless --fast --frames 2
rm -f "$tmp/elsewhere/lonely"
expect "no data: exit 255 (got $rc)" test "$rc" -eq 255
expect "no data: says where it looked" has "$out" "no game data"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
