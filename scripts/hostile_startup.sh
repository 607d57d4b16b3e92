#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and peak memory with hostile packs installed, one pack at a
# time and all together, next to a start-up without them.
#
#   scripts/hostile_startup.sh [GAME_BINARY]      (default build/tavrick)
#
# Each run is the game started headless in a fresh directory holding the
# repository's data/ and default pack plus the hostile pack, up to its first
# frame (--frames 1), under /usr/bin/time -v, with a 20 s limit. A start-up
# must take under 1 s and 64 MB; the script fails when one does not.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/tavrick}")
[ -x "$game" ] || { echo "no game binary at $game (build it first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
src=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 16000 x 16000 one-bit PNG: about 30 KB on disk, gigabytes when decoded.
bomb() {
  python3 - "$1" <<'EOF'
import struct, sys, zlib
w = h = 16000
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
row = b'\0' * (1 + (w + 7) // 8)
z = zlib.compressobj(9)
idat = b''.join(z.compress(row) for _ in range(h)) + z.flush()
with open(sys.argv[1], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 1, 0, 0, 0, 0))
            + chunk(b'IDAT', idat) + chunk(b'IEND', b''))
EOF
}

level="$src/packs/000_tavrick/levels/level0.tvl"
newPack() {  # DIR PACK: a pack with a good level 0
  mkdir -p "$1/packs/$2/levels" "$1/packs/$2/themes"
  cp "$level" "$1/packs/$2/levels/level0.tvl"
}
makeCase() {  # DIR CASE
  local d=$1 c
  mkdir -p "$d/packs"
  ln -s "$src/data" "$d/data"
  ln -s "$src/packs/000_tavrick" "$d/packs/000_tavrick"
  case $2 in
    none) ;;
    zero)
      newPack "$d" zero
      ln -s /dev/zero "$d/packs/zero/levels/level1.tvl"
      ln -s /dev/zero "$d/packs/zero/info.ini" ;;
    fifo)
      newPack "$d" fifo
      mkfifo "$d/packs/fifo/levels/level1.tvl" "$d/packs/fifo/info.ini" ;;
    bomb)
      newPack "$d" bomb
      bomb "$d/packs/bomb/icon.png"
      cp "$d/packs/bomb/icon.png" "$d/packs/bomb/levels/level0.tvl.png"
      cp "$d/packs/bomb/icon.png" "$d/packs/bomb/themes/board.png" ;;
    broken)
      newPack "$d" broken
      head -c 300 "$src/packs/000_tavrick/icon.png" >"$d/packs/broken/icon.png"
      : >"$d/packs/broken/info.ini"
      : >"$d/packs/broken/levels/level1.tvl"
      : >"$d/packs/broken/complete.png"
      mkdir -p "$d/highscores" "$d/editorlevels"
      : >"$d/highscores/broken.hig"
      : >"$d/editorlevels/level0.tvl" ;;
    all)
      for c in zero fifo bomb broken; do
        makeCase "$work/tmp-$c" "$c"
        mv "$work/tmp-$c/packs/$c" "$d/packs/"
        [ -d "$work/tmp-$c/highscores" ] && cp -r "$work/tmp-$c/highscores" "$work/tmp-$c/editorlevels" "$d/"
        rm -rf "$work/tmp-$c"
      done ;;
  esac
}

failed=0
printf '%-8s %10s %10s  %s\n' pack seconds "peak MB" result
for c in none zero fifo bomb broken all; do
  d="$work/$c"
  mkdir -p "$d"
  makeCase "$d" "$c"
  rc=0
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 20 /usr/bin/time -v -o "$work/$c.time" \
    "$game" -C "$d" --headless --fast --frames 1 >"$work/$c.out" 2>&1 </dev/null || rc=$?
  [ -f "$work/$c.time" ] || : >"$work/$c.time"  # killed: no figures
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$c.time" |
         awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$c.time")
  mb=$(awk -v k="${kb:-0}" 'BEGIN { printf "%.1f", k / 1024 }')
  result=ok
  if [ "$rc" -eq 137 ]; then
    result="FAILED (still starting after 20 s, killed)"
  elif [ "$rc" -ne 0 ]; then
    result="FAILED (exit $rc)"
  elif awk -v s="${secs:-99}" -v m="$mb" 'BEGIN { exit !(s >= 1 || m >= 64) }'; then
    result="FAILED (over 1 s or 64 MB)"
  fi
  [ "$result" = ok ] || failed=1
  printf '%-8s %10s %10s  %s\n' "$c" "${secs:--}" "$mb" "$result"
done
exit $failed
