#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page and the program agree: every option --help lists is
# described in tavrick(6) and the page describes no option the program does
# not have; the page, set at 80 columns, has no line wider than that; and the
# guide it points at is one that gets installed.
#   manpage.sh PROGRAM SOURCE_DIR
set -uo pipefail
game=$1
src=$(cd "$2" && pwd)
page=$src/dist/tavrick.6
passed=0 failed=0
expect() {
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what"; fi
}

fromHelp=$("$game" --help | grep -oE -- '(^| )(--[a-z][a-z-]*|-C)( |$)' | tr -d ' ' | sort -u)
# Options in the page's own markup: ".B \-\-fast", ".BI \-\-play ...".
fromPage=$(grep -E '^\.(B|BI) +\\-' "$page" | sed -E 's/^\.(B|BI) +//; s/\\-/-/g; s/[ "].*//' | sort -u)
expect "--help lists options" test -n "$fromHelp"
missing=$(comm -23 <(echo "$fromHelp") <(echo "$fromPage"))
extra=$(comm -13 <(echo "$fromHelp") <(echo "$fromPage"))
expect "options of --help missing from the page: $missing" test -z "$missing"
expect "options in the page that --help does not know: $extra" test -z "$extra"

for p in "$page" "$src/dist/tavrick-levelsolve.6"; do
  wide=$(MANWIDTH=80 man -l "$p" 2>/dev/null | col -bx | awk 'length($0) > 80')
  expect "$(basename "$p") within 80 columns: $wide" test -z "$wide"
done

# SEE ALSO names the guide where the install puts it (share/doc/tavrick/docs).
expect "the guide named in SEE ALSO is installed" grep -q '/usr/share/doc/tavrick/docs/packs\.md' "$page"
expect "the guide is there to install" test -f "$src/docs/packs.md"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
