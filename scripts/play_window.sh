#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the first level of the default pack the way a player does, in a real
# 3x window on a virtual X server with a window manager: the letter keys the
# prompts name ("Press B"), the arrows, and in the middle of the level the
# window is minimised. Checks that the pause menu opened, that the level's
# clock stood still meanwhile, that Continue goes back into the level, and
# that the level is won; keeps a picture of every step.
#
#   scripts/play_window.sh [BINARY] [OUTDIR]
#     BINARY  defaults to build/tavrick
#     OUTDIR  defaults to a fresh directory under /tmp; the pictures
#             (NN-step.png, the window as the X server shows it) and the
#             game's output end up there
#
# Needs Xvfb, xdotool, openbox and ImageMagick (TAVRICK_TEST_PACKAGES=1
# scripts/deps.sh). Exits 0 when every check passed, 1 otherwise.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/tavrick}")
out=${2:-$(mktemp -d /tmp/tavrick-play-XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")
for tool in Xvfb xdotool openbox import convert; do
  command -v "$tool" >/dev/null || { echo "play_window: $tool is missing" >&2; exit 1; }
done
# How long the window stays minimised, in seconds.
away=8

run=$(mktemp -d /tmp/tavrick-play-run-XXXXXX)
ln -s "$root/data" "$run/data"
ln -s "$root/packs" "$run/packs"
xvfb="" wm="" pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$run"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
ok() { echo "ok: $*"; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.1; done
[ -s "$run/display" ] || { echo "play_window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$run/display")"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

"$game" -C "$run" --scale 3 >"$out/game.txt" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
[ -n "$win" ] || { echo "play_window: no game window" >&2; exit 1; }
sleep 2

n=0
f=""
shot() {  # name: the window's picture as the X server shows it, in $f
  n=$((n + 1))
  f=$(printf '%s/%02d-%s.png' "$out" "$n" "$1")
  eval "$(xdotool getwindowgeometry --shell "$win")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$f"
}
# A quick tap: down and up from one xdotool call, so a loaded machine cannot
# stretch it into a held key that repeats. A tap shorter than a frame still
# counts once.
press() {
  xdotool key --window "$win" "$1"
  sleep 0.35
}
# The level screen: the board's two checker shades, in its top row and in its
# bottom-right corner (cells no brick of the first level covers).
in_level() {
  local p
  p=$(convert "$1" -format '%[pixel:p{330,100}] %[pixel:p{390,100}] %[pixel:p{900,640}] %[pixel:p{840,640}]' info:)
  # shellcheck disable=SC2086
  set -- $p
  [ "$1" = "$3" ] && [ "$2" = "$4" ] && [ "$1" != "$2" ] && [ "$1" != "srgb(0,0,0)" ] && [ "$2" != "srgb(0,0,0)" ]
}
# Seconds on the level's clock as the high-score file keeps them: the pack's
# first record (16-byte header; name, level, score, then time).
booked_seconds() {
  od -An -t d4 -j 36 -N 4 "$run/highscores/000_tavrick.hig" 2>/dev/null | tr -d ' '
}

shot title
press b
shot menu
press b
# The level's card, then (on a first game) how to play, each "Press B to Play".
level_start=""
for _ in 1 2 3 4; do
  sleep 1.5
  shot before-level
  if in_level "$f"; then
    level_start=$(date +%s.%N)
    mv "$f" "${f%before-level.png}level-countdown.png"
    break
  fi
  press b
done
[ -n "$level_start" ] && ok "into the first level with B" || fail "the level did not start"
# The cursor stays put while the level counts down from 3.
sleep 3.5

# Onto the left brick of the pair.
press Down
press Down
press Down
press Left
shot cursor-on-brick
# The top-left corner of the cursor's frame, white, around the left brick.
# (White, or one step of green off it: the 16-bit screen's green has 64 steps.)
case "$(convert "$f" -format '%[pixel:p{505,487}]' info:)" in
  "srgb(255,254,255)" | "srgb(255,255,255)") true ;;
  *) false ;;
esac &&
  ok "the cursor is on the left brick" || fail "the cursor is not on the left brick"

# Focus goes away: the window is minimised for a while.
xdotool windowminimize --sync "$win"
sleep 0.5
n=$((n + 1))
import -window root "$(printf '%s/%02d-minimised-desktop.png' "$out" "$n")"
sleep "$away"
xdotool windowmap --sync "$win" 2>/dev/null
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
sleep 1
shot back-pause-menu
in_level "$f" && fail "no pause menu after the window was minimised" || ok "the pause menu is open"
# Continue is the chosen entry of the pause menu.
press b
sleep 0.5
shot continued
in_level "$f" && ok "Continue goes back into the level" || fail "Continue did not go back into the level"

# Hold B on the brick and push it right, next to its twin.
xdotool keydown --window "$win" b
sleep 0.15
press Right
xdotool keyup --window "$win" b
sleep 0.5
shot pair-vanishing
sleep 2.5
level_end=$(date +%s.%N)
shot level-done
in_level "$f" && fail "the level did not end"
secs=$(booked_seconds)
if [ -z "$secs" ]; then
  fail "no result booked for the first level"
else
  wall=$(awk -v a="$level_start" -v b="$level_end" 'BEGIN { printf "%d", b - a }')
  echo "level clock ${secs} s, real time in the level ${wall} s, of which ${away} s minimised"
  # Counting while minimised would put the clock within a few seconds of
  # the real time; standing still keeps it at least $away - 2 below.
  if [ "$secs" -le $((wall - away + 2)) ]; then
    ok "the level was won and its clock stood still while minimised"
  else
    fail "the clock ran on while the window was minimised"
  fi
fi

# The way a desktop session ends a program: SIGTERM, which SDL turns into a
# quit request.
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  fail "the game did not quit on SIGTERM"
else
  wait "$pid"
  rc=$?
  pid=""
  [ "$rc" = 0 ] && ok "quit cleanly" || fail "exit status $rc"
fi
echo "pictures and output in $out"
exit $failed
