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

fail() {
  echo "FAIL: $*"
  [ -f "$dir/out.txt" ] && tail -5 "$dir/out.txt"
  [ -f "$dir/openbox.txt" ] && tail -5 "$dir/openbox.txt"
  exit 1
}

# Nothing here decides from how long something took: every wait is for
# something the server, the window or the game itself shows (a display
# number, a window, a size, a line the game printed), polled up to a ceiling
# that only a broken game reaches, however busy the machine is.
ceiling=${TAVRICK_WAIT_CEILING:-120}
# until DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
until_ok() {
  local what=$1
  shift
  local end=$((SECONDS + ceiling))
  until "$@"; do
    [ $SECONDS -lt $end ] || fail "gave up after ${ceiling} s waiting for $what"
    sleep 0.05
  done
}
# Lines the game has printed so far.
printed() {
  local n
  n=$(grep -c "$1" "$dir/out.txt" 2>/dev/null)
  echo "${n:-0}"
}
more_printed() { [ "$(printed "$1")" -gt "$2" ]; }

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
pid=""
wm=""
trap 'kill $xvfb $wm 2>/dev/null; [ -n "$pid" ] && kill $pid 2>/dev/null' EXIT
until_ok "Xvfb to start" test -s "$dir/display"
export DISPLAY=":$(head -n1 "$dir/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset SDL12COMPAT_WINDOW_SCALING SDL_RENDER_DRIVER
# stdbuf works by preloading a small library ahead of the game's own, which a
# sanitizer build would otherwise refuse to start with.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

win=""
start() {  # args: starts the game and waits for its window and its main loop
  # Line by line, so that the lines waited for arrive as they are printed
  # (stdbuf execs the game: the process id stays the game's).
  stdbuf -oL "$game" -C "$dir" "$@" >"$dir/out.txt" 2>&1 &
  pid=$!
  win=$(timeout "$ceiling" xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
  [ -n "$win" ] || fail "no window for $*"
  # The last line before the main loop: from here on a key reaches a menu,
  # not the start-up.
  until_ok "the game to start" more_printed '^Initializing Credits' 0
}
# The game reads its buttons once per frame, so a key must stay down until a
# frame has seen it. F12 shows when: its screenshot is taken at the end of the
# frame that read it, after the key pressed before it, and the game prints a
# line for it (unless the key ended the game).
frame_seen() {
  local before
  before=$(printed '^Screenshot saved: ')
  xdotool key --window "$win" F12
  shot_or_gone() { more_printed '^Screenshot saved: ' "$before" || gone; }
  until_ok "a frame to read the keys" shot_or_gone
}
press() { xdotool keydown --window "$win" "$1"; frame_seen; xdotool keyup --window "$win" "$1"; }
size() { xdotool getwindowgeometry --shell "$win" | awk -F= '/WIDTH|HEIGHT/ { printf "%s%s", s, $2; s = "x" }'; }
size_is() { [ "$(size)" = "$1" ]; }
# wait_size WANT WHAT: the window reaches the size WANT.
wait_size() {
  local end=$((SECONDS + ceiling))
  until size_is "$1"; do
    [ $SECONDS -lt $end ] || fail "$2 is $(size), not $1"
    sleep 0.05
  done
}
gone() { ! kill -0 "$pid" 2>/dev/null; }
quit() {  # through the menus: Escape leaves the title, then the main menu, Enter says goodbye
  press Escape
  press Escape
  press Return
  until_ok "the game to quit" gone
  wait "$pid"
  local rc=$?
  pid=""
  [ "$rc" = 0 ] || fail "exit status $rc"
}

# First start: the largest scale with room to spare, remembered.
start
wait_size 1280x960 "the fitted window"
grep -qx 'scale=4' "$dir/desktop.ini" || fail "scale not remembered"
grep -qx 'fullscreen=0' "$dir/desktop.ini" || fail "full screen not remembered"

# F12: a PNG in screenshots/, named on standard output.
frame_seen
shot=$(ls "$dir"/screenshots/*.png 2>/dev/null | head -n1)
[ -n "$shot" ] || fail "no screenshot"
grep -q "^Screenshot saved: .*/screenshots/$(basename "$shot")\$" "$dir/out.txt" || fail "screenshot not announced"
# The window shows the game's frame: whole 4x4 blocks of one colour (sharp,
# at the whole scale), nearer to the frame than to the frame with red and
# blue swapped (the title moves on between the two pictures, so they are
# not compared pixel for pixel; a black window is as near to both).
if command -v convert >/dev/null && command -v import >/dev/null; then
  import -window "$win" "$dir/window.png" || fail "could not read the window"
  convert "$dir/window.png" -sample 25% -sample 400% "$dir/blocks.png"
  [ "$(compare -metric AE "$dir/window.png" "$dir/blocks.png" null: 2>&1)" = 0 ] ||
    fail "the window's pixels are not whole 4x4 blocks"
  convert "$dir/window.png" -sample 25% "$dir/window1x.png"
  convert "$shot" -separate -swap 0,2 -combine "$dir/swapped.png"
  near=$(compare -metric AE "$dir/window1x.png" "$shot" null: 2>&1)
  far=$(compare -metric AE "$dir/window1x.png" "$dir/swapped.png" null: 2>&1)
  [ "${near%%.*}" -lt "${far%%.*}" ] ||
    fail "the window is not the frame ($near pixels differ, $far from the frame with red and blue swapped)"
else
  echo "no ImageMagick: the window's pixels not compared"
fi
quit
# Every F12 (the ones that told when a frame had run as well) saved a picture.
saved=$(ls "$dir"/screenshots/*.png | wc -l)
[ "$saved" = "$(printed '^Screenshot saved: ')" ] || fail "$(printed '^Screenshot saved: ') screenshots announced, $saved saved"

# A remembered scale is used again, other lines of the file are kept.
printf 'pad.A=5\nscale=2\nfullscreen=0\n' >"$dir/desktop.ini"
start
wait_size 640x480 "the remembered scale's window"
quit
grep -qx 'pad.A=5' "$dir/desktop.ini" || fail "another writer's line was lost"

# --scale wins, and becomes the remembered one.
start --scale 3
wait_size 960x720 "the --scale 3 window"
quit
grep -qx 'scale=3' "$dir/desktop.ini" || fail "--scale not remembered"
# Full screen needs a window manager; with one, a game that starts in full
# screen comes back to its remembered window size, and F11 is remembered.
if command -v openbox >/dev/null && command -v xprop >/dev/null; then
  openbox >>"$dir/openbox.txt" 2>&1 &
  wm=$!
  # A window manager announces itself on the root window once it manages.
  # One that has gone (killed from outside, or it could not start) is
  # started again rather than waited for until the ceiling.
  wm_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    if ! kill -0 "$wm" 2>/dev/null; then
      echo "openbox ended before it managed the display; starting it again" >>"$dir/openbox.txt"
      openbox >>"$dir/openbox.txt" 2>&1 &
      wm=$!
    fi
    return 1
  }
  until_ok "the window manager" wm_up
  printf 'scale=2\nfullscreen=1\n' >"$dir/desktop.ini"
  start
  wait_size 1920x1080 "full screen"
  for want in 640x480 1920x1080 640x480; do
    # F11 acts as it goes down: no frame needs to see it held.
    xdotool key --window "$win" F11
    wait_size "$want" "after F11 the window"
  done
  until_ok "leaving full screen to be remembered" grep -qx 'fullscreen=0' "$dir/desktop.ini"
  quit
else
  echo "no window manager (openbox, xprop): full screen not tried"
fi
echo "desktop window: ok"
