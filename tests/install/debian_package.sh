#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian source package in debian/: dpkg-buildpackage makes tavrick and
# tavrick-data from a copy of the tree, lintian accepts both without an error
# or a warning, and the game unpacked into a scratch root starts from
# /usr/games with its data from /usr/share/games/tavrick.
#   debian_package.sh SOURCE_DIR
set -uo pipefail
src=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tavrick-deb-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
passed=0 failed=0
expect() {
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what"; fi
}
has() { grep -qE -- "$2" <<<"$1"; }
finish() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit; }

for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; failed=1; finish; }
done

# The committed tree only, as a source package would hold it: no build
# directories, no files the developer has lying about.
mkdir "$tmp/tavrick"
(cd "$src" && git ls-files -z --cached --others --exclude-standard 2>/dev/null |
   grep -zv '^build' | xargs -0 -r cp --parents -t "$tmp/tavrick") ||
  (cd "$src" && tar --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tmp/tavrick" -xf -)
expect "the tree was copied" test -f "$tmp/tavrick/debian/control"

# One build of the game, in two jobs, through ccache when it is there.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
if ! (cd "$tmp/tavrick" && DEB_BUILD_OPTIONS="nocheck parallel=2" \
        dpkg-buildpackage -us -uc -b) >"$tmp/build.log" 2>&1; then
  tail -n 60 "$tmp/build.log"
  failed=$((failed + 1)); echo "FAIL: dpkg-buildpackage"
  finish
fi
version=$(cd "$tmp/tavrick" && dpkg-parsechangelog -S Version)
game=$(ls "$tmp"/tavrick_"$version"_*.deb 2>/dev/null | head -n 1)
data=$tmp/tavrick-data_${version}_all.deb
expect "tavrick was built" test -f "$game"
expect "tavrick-data was built" test -f "$data"
[ -f "$game" ] && [ -f "$data" ] || finish

# The version of the packages is the program's own.
cmakeVersion=$(sed -n 's/^project(tavrick VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
expect "package version $version is the project's $cmakeVersion" test "$version" = "$cmakeVersion"

changes=$(ls "$tmp"/tavrick_"$version"_*.changes | head -n 1)
lint=$(lintian --fail-on error,warning "$changes" 2>&1)
lrc=$?
[ -n "$lint" ] && echo "$lint"
expect "lintian: no errors or warnings" test "$lrc" -eq 0

expect "tavrick is architecture-dependent" test "$(dpkg-deb -f "$game" Architecture)" != all
expect "tavrick-data is architecture all" test "$(dpkg-deb -f "$data" Architecture)" = all
depends=$(dpkg-deb -f "$game" Depends)
echo "Depends: $depends"
expect "depends on its data of the same version" has "$depends" "(^|, )tavrick-data \(= $version\)"
expect "depends on sdl12-compat's SDL 1.2" has "$depends" '(^|, )libsdl1\.2-compat'
expect "depends on SDL_image" has "$depends" '(^|, )libsdl-image1\.2( |,|$)'
expect "depends on SDL_mixer" has "$depends" '(^|, )libsdl-mixer1\.2( |,|$)'
expect "in the games section" test "$(dpkg-deb -f "$game" Section)" = games

files=$(dpkg-deb -c "$game" | awk '{print $6}')
for f in ./usr/games/tavrick ./usr/games/tavrick-levelsolve \
         ./usr/share/applications/example.tavrick.Tavrick.desktop \
         ./usr/share/metainfo/example.tavrick.Tavrick.metainfo.xml \
         ./usr/share/icons/hicolor/128x128/apps/tavrick.png \
         ./usr/share/man/man6/tavrick.6.gz ./usr/share/man/man6/tavrick-levelsolve.6.gz \
         ./usr/share/doc/tavrick/copyright ./usr/share/doc/tavrick/docs/packs.md; do
  expect "tavrick holds $f" grep -qxF -- "$f" <<<"$files"
done
datafiles=$(dpkg-deb -c "$data" | awk '{print $6}')
for f in ./usr/share/games/tavrick/data/menu/intro.png \
         ./usr/share/games/tavrick/packs/000_tavrick/levels/level0.tvl \
         ./usr/share/doc/tavrick-data/copyright; do
  expect "tavrick-data holds $f" grep -qxF -- "$f" <<<"$datafiles"
done
expect "no program in /usr/bin" test -z "$(grep '^\./usr/bin/.' <<<"$files")"

# Unpacked into a scratch root, started from there with a home of its own.
root=$tmp/root
dpkg-deb -x "$game" "$root" && dpkg-deb -x "$data" "$root"
mkdir -p "$tmp/home" "$tmp/run"
out=$(cd "$tmp/run" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u TAVRICK_DATA_DIR HOME="$tmp/home" \
        "$root/usr/games/tavrick" --headless --fast --frames 5 2>&1)
rc=$?
expect "the installed game runs (status $rc)" test "$rc" -eq 0
expect "its data from /usr/share/games/tavrick" has "$out" "Datafiles: $root/usr/share/games/tavrick"
expect "says its version" has "$out" "^Tavrick $version\$"
out=$("$root/usr/games/tavrick-levelsolve" check \
        "$root/usr/share/games/tavrick/packs/000_tavrick/levels/level7.tvl" \
        "$src/tests/fixtures/replays/000_tavrick/level7.moves" 2>&1)
expect "tavrick-levelsolve checks a level: $out" has "$out" "won"
expect "tavrick-levelsolve links no SDL" test -z "$(ldd "$root/usr/games/tavrick-levelsolve" | grep -i sdl)"
finish
