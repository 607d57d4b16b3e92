#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a real window on a virtual X server, driven with xdotool: the
# window's size on a 1920x1080 desktop (fitted, remembered, or --scale),
# F12 screenshots, and Escape and Enter through the menus to a clean quit.
#   xvfb_desktop.sh GAME RUN_DIR
# Exit 77 when Xvfb or xdotool is missing.
set -uo pipefail
game=$1
dir=$2
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || exit 77; done

fail() { echo "FAIL: $*"; [ -f "$dir/out.txt" ] && tail -5 "$dir/out.txt"; exit 1; }

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
pid=""
trap 'kill $xvfb 2>/dev/null; [ -n "$pid" ] && kill $pid 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$dir/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset SDL12COMPAT_WINDOW_SCALING SDL_RENDER_DRIVER

win=""
start() {  # args: starts the game and waits for its window
  "$game" -C "$dir" "$@" >"$dir/out.txt" 2>&1 &
  pid=$!
  win=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
  [ -n "$win" ] || fail "no window for $*"
  # Until the title shows, a key could fall into the start-up; a loaded
  # machine takes its time.
  sleep 1.5
}
# Held for a few frames: the game reads its buttons once per frame.
press() { xdotool keydown --window "$win" "$1"; sleep 0.15; xdotool keyup --window "$win" "$1"; sleep 0.3; }
size() { xdotool getwindowgeometry --shell "$win" | awk -F= '/WIDTH|HEIGHT/ { printf "%s%s", s, $2; s = "x" }'; }
quit() {  # through the menus: Escape leaves the title, then the main menu, Enter says goodbye
  press Escape
  press Escape
  press Return
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the game did not quit"
  wait "$pid"
  local rc=$?
  pid=""
  [ "$rc" = 0 ] || fail "exit status $rc"
}

# First start: the largest scale with room to spare, remembered.
start
[ "$(size)" = "1280x960" ] || fail "fitted window is $(size)"
grep -qx 'scale=4' "$dir/desktop.ini" || fail "scale not remembered"
grep -qx 'fullscreen=0' "$dir/desktop.ini" || fail "full screen not remembered"

# F12: a PNG in screenshots/, named on standard output.
press F12
for _ in $(seq 30); do ls "$dir"/screenshots/*.png >/dev/null 2>&1 && break; sleep 0.1; done
shot=$(ls "$dir"/screenshots/*.png 2>/dev/null | head -n1)
[ -n "$shot" ] || fail "no screenshot"
grep -q "^Screenshot saved: .*/screenshots/$(basename "$shot")\$" "$dir/out.txt" || fail "screenshot not announced"
quit

# A remembered scale is used again, other lines of the file are kept.
printf 'pad.A=5\nscale=2\nfullscreen=0\n' >"$dir/desktop.ini"
start
[ "$(size)" = "640x480" ] || fail "remembered scale gave $(size)"
quit
grep -qx 'pad.A=5' "$dir/desktop.ini" || fail "another writer's line was lost"

# --scale wins, and becomes the remembered one.
start --scale 3
[ "$(size)" = "960x720" ] || fail "--scale 3 gave $(size)"
quit
grep -qx 'scale=3' "$dir/desktop.ini" || fail "--scale not remembered"
# Full screen needs a window manager; with one, a game that starts in full
# screen comes back to its remembered window size, and F11 is remembered.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  trap 'kill $xvfb $wm 2>/dev/null; [ -n "$pid" ] && kill $pid 2>/dev/null' EXIT
  sleep 0.5
  printf 'scale=2\nfullscreen=1\n' >"$dir/desktop.ini"
  start
  [ "$(size)" = "1920x1080" ] || fail "full screen is $(size)"
  for want in 640x480 1920x1080 640x480; do
    press F11
    sleep 1
    [ "$(size)" = "$want" ] || fail "after F11 the window is $(size), not $want"
  done
  grep -qx 'fullscreen=0' "$dir/desktop.ini" || fail "leaving full screen not remembered"
  quit
else
  echo "no window manager (openbox): full screen not tried"
fi
echo "desktop window: ok"
