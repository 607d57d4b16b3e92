#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Captures what the game plays through SDL's disk audio driver, in real time,
# and judges the samples (scripts/sound_analyse.py). Three captures of the
# same replay run side by side: everything at full volume (peaks), the
# effects alone (onsets against the frames that asked for them), the music
# alone (steps and silences at song changes).
#
# usage: scripts/sound_capture.sh [REPLAY] [BINARY] [OUTDIR]
#   REPLAY  defaults to scripts/sound_minute.rpl (a minute of the campaign:
#           effects, the time tally, fireworks and a change of level song)
#   BINARY  defaults to build/tavrick
#   OUTDIR  defaults to a fresh directory under /tmp; keeps every capture
#           (*.raw) and log
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
replay=$(realpath "${1:-$root/scripts/sound_minute.rpl}")
bin=$(realpath "${2:-$root/build/tavrick}")
out=${3:-$(mktemp -d /tmp/tavrick-capture-XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")
haslog=0
if "$bin" --help | grep -q -- --sound-log; then haslog=1; fi

capture() {  # name soundvol musicvol
  local game="$out/$1"
  rm -rf "$game"
  mkdir -p "$game"
  ln -s "$root/data" "$game/data"
  ln -s "$root/packs" "$game/packs"
  printf 'soundvol=%s\nmusicvol=%s\n' "$2" "$3" > "$game/settings.ini"
  local log=()
  if [ $haslog = 1 ]; then log=(--sound-log "$out/$1.log"); fi
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/$1.raw" \
    "$bin" -C "$game" --replay "$replay" "${log[@]}" > "$out/$1.out" 2> "$out/$1.err" || true
}
capture peaks 128 128 &
capture effects 128 0 &
capture music 0 128 &
wait
echo "captures in $out ($(tail -n 1 "$out/peaks.out"))"
for m in peaks effects music; do
  if [ $haslog = 1 ]; then
    python3 "$root/scripts/sound_analyse.py" $m "$out/$m.raw" "$out/$m.log"
  else
    python3 "$root/scripts/sound_analyse.py" $m "$out/$m.raw"
  fi
done
