#!/usr/bin/env bash
# Captures what the game plays through SDL's disk audio driver, in real time
# at full volume, and judges the samples (scripts/sound_analyse.py): peaks,
# clicks, and effect onsets against the frames that asked for them.
#
# usage: scripts/sound_capture.sh [REPLAY] [BINARY] [OUTDIR]
#   REPLAY  defaults to scripts/sound_minute.rpl (a minute of the campaign:
#           effects, the time tally, fireworks and a change of level song)
#   BINARY  defaults to build/tavrick
#   OUTDIR  defaults to a fresh directory under /tmp; keeps capture.raw and
#           sound.log
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
replay=$(realpath "${1:-$root/scripts/sound_minute.rpl}")
bin=$(realpath "${2:-$root/build/tavrick}")
out=${3:-$(mktemp -d /tmp/tavrick-capture-XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")

game="$out/game"
rm -rf "$game"
mkdir -p "$game"
ln -s "$root/data" "$game/data"
ln -s "$root/packs" "$game/packs"
printf 'soundvol=128\nmusicvol=128\n' > "$game/settings.ini"

log=()
if "$bin" --help | grep -q -- --sound-log; then log=(--sound-log "$out/sound.log"); fi
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/capture.raw" \
  "$bin" -C "$game" --replay "$replay" "${log[@]}" > "$out/game.out" 2> "$out/game.err" || true
tail -n 1 "$out/game.out"
echo "capture in $out"
python3 "$root/scripts/sound_analyse.py" "$out/capture.raw" ${log:+"$out/sound.log"}
