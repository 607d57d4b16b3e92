#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the desktop figures of a built game under a virtual X server:
# frame rate in a 1x and a 3x window, time from start to the first frame,
# time from the last frame to exit, time to quit after the window is closed,
# memory in a window, and the CPU share of an idle headless game.
#
#   scripts/measure_desktop.sh [BUILD_DIR]      (default: build)
#
# Needs Xvfb, xdotool and a C compiler with Xlib (TAVRICK_TEST_PACKAGES=1
# scripts/deps.sh installs them). Extra environment (SDL_RENDER_DRIVER=...,
# SDL12COMPAT_...=...) is passed on to the game, to compare settings.
# Without a sound device, SDL_AUDIODRIVER=dummy keeps the mixer quiet.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
game=$(realpath "$build/tavrick")
# The figures are the game's own: without a sound card the mixer runs on
# SDL's dummy driver (which, like a real device, plays out its buffer).
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for tool in Xvfb xdotool cc; do
  command -v "$tool" >/dev/null || { echo "measure_desktop: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Closing a window the way a window manager's close button does: the
# WM_DELETE_WINDOW message, which xdotool cannot send. It then watches the
# game's process until it has ended and prints the milliseconds from the
# message to the end: timing it from the shell would count the start of this
# helper and of date, which on a loaded machine take longer than the exit.
#   wmclose WINDOW PID
cat >"$work/wmclose.c" <<'C'
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
static double ms(void) { struct timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec * 1e3 + t.tv_nsec / 1e6; }
static int ended(const char* pid) {
  char path[64], buf[512];
  snprintf(path, sizeof path, "/proc/%s/stat", pid);
  FILE* f = fopen(path, "r");
  if (!f) return 1;
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  char* p = buf;
  for (char* q = buf; *q; ++q) if (*q == ')') p = q;
  return p[1] == ' ' && (p[2] == 'Z' || p[2] == 'X');
}
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  Window w = (Window)strtoul(argv[1], NULL, 0);
  XEvent e = {0};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  double t0 = ms();
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
  while (!ended(argv[2])) usleep(500);
  printf("%.0f\n", ms() - t0);
  XCloseDisplay(d);
  return 0;
}
C
cc -O1 -o "$work/wmclose" "$work/wmclose.c" -lX11

# A display of our own, so nothing of the caller's desktop is touched.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
dispnum=$(head -n1 "$work/display")
[ -n "$dispnum" ] || { echo "measure_desktop: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$dispnum"

# Every run gets a fresh copy-free run directory with links to the data.
rundir() {
  local d
  d=$(mktemp -d "$work/run.XXXX")
  ln -s "$PWD/data" "$d/data"
  ln -s "$PWD/packs" "$d/packs"
  echo "$d"
}
now() { date +%s%N; }
mtime() { stat -c %.9Y "$1" | tr -d . ; }
ms() { echo $(( ($1) / 1000000 )); }

fps_run() {  # scale
  local d; d=$(rundir)
  "$game" -C "$d" --scale "$1" --frames 310 --shot 60:a.png --shot 310:b.png >/dev/null
  local a b; a=$(mtime "$d/a.png"); b=$(mtime "$d/b.png")
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", 250 / ((b - a) / 1e9) }'
}

start_quit_run() {  # args...: prints "first-frame-ms exit-after-last-frame-ms total-ms"
  local d; d=$(rundir)
  local t0 t1 s
  t0=$(now)
  "$game" -C "$d" "$@" --frames 1 --shot 1:f.png >/dev/null
  t1=$(now)
  s=$(mtime "$d/f.png")
  echo "$(ms "$s - $t0") $(ms "$t1 - $s") $(ms "$t1 - $t0")"
}

close_run() {  # scale: prints "rss-kB quit-ms"
  local d; d=$(rundir)
  "$game" -C "$d" --scale "$1" >/dev/null &
  local pid=$!
  local win
  win=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
  sleep 1.5
  local rss
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  local quit
  quit=$("$work/wmclose" "$win" "$pid")
  wait "$pid" || true
  echo "$rss $quit"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
repeat=${TAVRICK_MEASURE_RUNS:-5}

echo "Frame rate (frames 60 to 310, real clock):"
for scale in 1 3; do
  vals=$(for _ in $(seq 3); do fps_run "$scale"; echo; done | median)
  echo "  --scale $scale: $vals fps"
done

echo "Start-up and exit, median of $repeat runs (ms):"
for mode in "--scale 3" "--scale 1" "--headless"; do
  first=(); after=(); total=()
  for _ in $(seq "$repeat"); do
    read -r f a t < <(start_quit_run $mode)
    first+=("$f"); after+=("$a"); total+=("$t")
  done
  printf '  %-10s first frame %4s   last frame to exit %4s   start to exit %4s\n' "$mode" \
    "$(printf '%s\n' "${first[@]}" | median)" "$(printf '%s\n' "${after[@]}" | median)" \
    "$(printf '%s\n' "${total[@]}" | median)"
done

echo "Window close and memory (median of 3):"
for scale in 1 3; do
  rss=(); quit=()
  for _ in $(seq 3); do
    read -r r q < <(close_run "$scale")
    rss+=("$r"); quit+=("$q")
  done
  printf '  --scale %s: resident %s MB, close to exit %s ms\n' "$scale" \
    "$(( $(printf '%s\n' "${rss[@]}" | median) / 1024 ))" "$(printf '%s\n' "${quit[@]}" | median)"
done

echo "Idle headless game in its title (real clock; seconds 3 to 9, after the start-up):"
# The CPU share from the kernel's own account of the process, sampled while
# it idles: a whole-run figure would count the start-up's loading as idling.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
d=$(rundir)
tracer=()
# The frames' spread from the main thread's pacing sleeps, each frame's begin
# being where its sleep ends: perf's tracepoints cost the game next to
# nothing, strace stops it at every call and widens the very spread it shows.
if command -v perf >/dev/null && perf trace -e nanosleep true >/dev/null 2>&1; then
  tracer=(perf trace -e nanosleep,clock_nanosleep -o "$work/sleeps")
fi
"${tracer[@]}" "$game" -C "$d" --headless --frames 600 >/dev/null 2>&1 &
tracer_pid=$!
sleep 1
gpid=$(pgrep -n -f -- "-C $d --headless" || true)
if [ -n "$gpid" ]; then
  sleep 2
  c0=$(cpu_ticks "$gpid"); t0=$(now)
  sleep 6
  c1=$(cpu_ticks "$gpid"); t1=$(now)
  awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v ns="$((t1 - t0))" \
    'BEGIN { printf "  CPU %.1f%% of one core\n", 100 * c / hz / (ns / 1e9) }'
fi
wait "$tracer_pid" || true
if [ -s "$work/sleeps" ]; then
  # "START (DURATION ms): COMM/TID call(...)": the main thread's sleeps end
  # at START + DURATION; its thread id is the process id.
  # A call another thread's line cut in two has a begin line without a
  # duration and a "continued" line with it: only lines with one count.
  # (perf now and then writes a wrapped-around duration: such a line is left out.)
  awk -v tid="$gpid" '$0 ~ ("/" tid " ") && /nanosleep/ && $3 == "ms):" {
      gsub(/[()]/, "", $2); if ($2 + 0 > 1000) next; e = $1 + $2; if (p) { d = e - p; if (k++ > 150 && k < 450) { n++; s += d; q += d * d } } p = e }
    END { if (n) { m = s / n; printf "  frame interval %.2f ms, sd %.2f ms (%d frames, perf trace)\n", m, sqrt(q / n - m * m), n } }' \
    "$work/sleeps"
fi

echo "A 1,600-frame replay with --fast, headless, start-up and exit included (best of 3):"
d=$(rundir)
for _ in 1 2 3; do
  /usr/bin/time -f '%e %U %S' -o "$work/replay" "$game" -C "$d" --headless --fast \
    --replay "$PWD/scripts/sound_minute.rpl" --frames 1600 >/dev/null
  cat "$work/replay"
done | sort -n | head -n1 | awk '{ printf "  %.3f s: %.0fx real time (CPU %.3f s, all threads: %.0fx)\n", $1, 32 / $1, $2 + $3, 32 / ($2 + $3) }'
echo "Load while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"
