#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package that cpack makes: the game's files under /usr, and the
# libraries it needs as dependencies (through dpkg-shlibdeps): the SDL 1.2
# runtime of sdl12-compat, SDL_image and SDL_mixer.
#   debian_package.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
cpack=${CPACK_COMMAND:-cpack}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tavrick-deb-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
passed=0 failed=0
expect() {
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what"; fi
}
has() { grep -qE -- "$2" <<<"$1"; }

if ! (cd "$tmp" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out") >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  echo "0 passed, 1 failed"
  exit 1
fi
deb=$(ls "$tmp"/out/*.deb 2>/dev/null | head -n 1)
expect "a .deb was made" test -n "$deb"
[ -n "$deb" ] || { echo "$passed passed, $failed failed"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
expect "depends on sdl12-compat's SDL 1.2" has "$depends" '(^|, )libsdl1\.2-compat'
expect "depends on SDL_image" has "$depends" '(^|, )libsdl-image1\.2( |,|$)'
expect "depends on SDL_mixer" has "$depends" '(^|, )libsdl-mixer1\.2( |,|$)'
expect "depends on the C library" has "$depends" '(^|, )libc6 '
expect "in the games section" test "$(dpkg-deb -f "$deb" Section)" = games
expect "named tavrick" test "$(dpkg-deb -f "$deb" Package)" = tavrick

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/tavrick ./usr/share/tavrick/data/menu/intro.png \
         ./usr/share/tavrick/packs/000_tavrick/levels/level0.tvl \
         ./usr/share/applications/example.tavrick.Tavrick.desktop \
         ./usr/share/metainfo/example.tavrick.Tavrick.metainfo.xml \
         ./usr/share/icons/hicolor/128x128/apps/tavrick.png ./usr/share/man/man6/tavrick.6; do
  expect "packaged $f" grep -qxF -- "$f" <<<"$files"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
