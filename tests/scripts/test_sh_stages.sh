#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test.sh in a scratch copy, with cmake, ctest and clang++ replaced by stubs
# that only log their calls: a deliberately failing stage must not keep the
# others from running, every stage gets its summary line, and the exit status
# tells that one failed.
#   test_sh_stages.sh SOURCE_DIR
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

mkdir -p "$work/copy/scripts" "$work/bin" "$work/bin-noclang"
cp "$src/test.sh" "$work/copy/"
echo 'tavrick_install_deps() { :; }' >"$work/copy/scripts/deps.sh"
# Each stub logs its arguments; FAIL_ON names a pattern of arguments that
# fails (the normal stage's ctest, the sanitizer build's cmake, ...).
for tool in cmake ctest clang++; do
  cat >"$work/bin/$tool" <<STUB
#!/bin/bash
echo "$tool \$*" >>"\$STUB_LOG"
if [ -n "\${FAIL_ON:-}" ] && [[ "$tool \$* " == \$FAIL_ON ]]; then exit 8; fi
exit 0
STUB
  chmod +x "$work/bin/$tool"
done
for tool in cmake ctest; do ln -s "$work/bin/$tool" "$work/bin-noclang/$tool"; done
for tool in dirname nproc; do ln -s "$(command -v $tool)" "$work/bin-noclang/$tool"; done

# run NAME PATHDIRS STAGES FAIL_ON: runs the copy, leaving out.txt, log.txt, rc.
run() {
  : >"$work/log.txt"
  (cd "$work" && env PATH="$2" STUB_LOG="$work/log.txt" TAVRICK_STAGES="$3" FAIL_ON="$4" \
     TAVRICK_JOBS=1 /bin/bash copy/test.sh >"$work/out.txt" 2>&1)
  rc=$?
}
has() { grep -qF -- "$2" "$work/$1" || fail "$3: no '$2' in $1: $(cat "$work/$1")"; }
hasnt() { ! grep -qF -- "$2" "$work/$1" || fail "$3: '$2' in $1"; }
allpath="$work/bin:$PATH"

# A failing test in the normal stage: the sanitizer and fuzz stages still run.
run normal "$allpath" "" "ctest --test-dir build *"
[ "$rc" -ne 0 ] || fail "a failed stage gave exit status 0"
has out.txt "normal: FAILED" "failing normal stage"
has out.txt "asan: passed" "failing normal stage"
has out.txt "fuzz: passed" "failing normal stage"
has log.txt "ctest --test-dir build-asan --output-on-failure -j 1 -LE once" "failing normal stage"
has log.txt "ctest --test-dir build-fuzz -L fuzz" "failing normal stage"

# A failed build ends its own stage at once (its tests are not run), and
# only that stage.
run asanbuild "$allpath" "" "cmake --build build-asan *"
[ "$rc" -ne 0 ] || fail "a failed build gave exit status 0"
has out.txt "normal: passed" "failing sanitizer build"
has out.txt "asan: FAILED" "failing sanitizer build"
has out.txt "fuzz: passed" "failing sanitizer build"
hasnt log.txt "ctest --test-dir build-asan" "failing sanitizer build"

# A chosen subset runs alone; without clang the fuzz stage is skipped, not failed.
run subset "$work/bin-noclang" "normal,fuzz" ""
[ "$rc" -eq 0 ] || fail "passing stages gave exit status $rc: $(cat "$work/out.txt")"
has out.txt "normal: passed" "subset"
has out.txt "fuzz: skipped" "subset"
hasnt out.txt "asan:" "subset"
hasnt log.txt "build-asan" "subset"

# A stage name that does not exist is refused before anything is built.
run unknown "$allpath" "normal,sanitizer" ""
[ "$rc" -eq 2 ] || fail "an unknown stage gave exit status $rc"
has out.txt "unknown stage 'sanitizer'" "unknown stage"
[ ! -s "$work/log.txt" ] || fail "an unknown stage still built: $(cat "$work/log.txt")"

[ "$fails" -eq 0 ] && echo "test.sh stages: ok"
exit $((fails > 0))
