#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests beside a CPU hog, to show that none of them decides from how
# fast the machine is. Not part of CI: it takes hours with the defaults.
#
#   1. the suite STRESS_SUITE_RUNS times in a row (default 3): ./test.sh, or
#      with STRESS_SUITE=ctest only the normal build's CTest run (build/);
#   2. each test of STRESS_TESTS STRESS_REPEAT times (default 100), counting
#      the failures (their output is kept in STRESS_LOG_DIR).
#
# The hog is stress-ng with STRESS_HOG CPU workers (default 8), installed
# here if missing. TAVRICK_JOBS sets the parallel jobs of the builds and of
# CTest (default 3), TAVRICK_STAGES the stages of test.sh. The figures (runs,
# failures, time, load average) end the output; exit status 1 if anything
# failed.
#
# usage: nice scripts/stress_tests.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export TAVRICK_TEST_PACKAGES=1
source scripts/deps.sh
TAVRICK_PACKAGES+=(stress-ng)
tavrick_install_deps || exit 1

runs=${STRESS_SUITE_RUNS:-3}
repeat=${STRESS_REPEAT:-100}
hog=${STRESS_HOG:-8}
suite=${STRESS_SUITE:-testsh}
export TAVRICK_JOBS=${TAVRICK_JOBS:-3}
tests=${STRESS_TESTS:-Capture.EffectsStartInTheBufferAfterTheirFrame E2EDesktop.WindowSizeScreenshotsAndMenusInARealWindow}
logs=${STRESS_LOG_DIR:-$root/build/stress}
mkdir -p "$logs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

stress-ng --cpu "$hog" --timeout 0 --quiet &
hogpid=$!
trap 'kill $hogpid 2>/dev/null; wait $hogpid 2>/dev/null' EXIT
load() { cut -d' ' -f1-3 /proc/loadavg; }

figures=()
failed=0
for i in $(seq "$runs"); do
  began=$SECONDS
  if [ "$suite" = ctest ]; then
    ctest --test-dir build -j "$TAVRICK_JOBS" >"$logs/suite-$i.log" 2>&1
  else
    ./test.sh >"$logs/suite-$i.log" 2>&1
  fi
  rc=$?
  [ $rc -eq 0 ] || failed=1
  figures+=("suite run $i ($suite): $([ $rc -eq 0 ] && echo passed || echo "FAILED, see $logs/suite-$i.log"), $((SECONDS - began)) s, load $(load)")
  echo "${figures[-1]}"
done

if [ "$repeat" -gt 0 ]; then
  cmake --build build -j "$TAVRICK_JOBS" >/dev/null || { echo "the normal build failed"; exit 1; }
fi
for t in $tests; do
  [ "$repeat" -gt 0 ] || break
  fails=0
  began=$SECONDS
  for n in $(seq "$repeat"); do
    if ! ctest --test-dir build -R "^${t//./\\.}\$" --output-on-failure >"$logs/run.log" 2>&1; then
      fails=$((fails + 1))
      mv "$logs/run.log" "$logs/$t-$n.log"
    elif ! grep -q "100% tests passed, 0 tests failed out of 1" "$logs/run.log"; then
      # No test of that name ran: a figure of nothing is no figure.
      echo "no test $t"; cat "$logs/run.log"; exit 1
    fi
    [ $((n % 10)) -ne 0 ] || echo "  $t: $n runs, $fails failed, load $(load)"
  done
  [ $fails -eq 0 ] || failed=1
  figures+=("$t: $((repeat - fails))/$repeat passed, $((SECONDS - began)) s, load $(load)")
  echo "${figures[-1]}"
done

echo "== stress figures (stress-ng --cpu $hog beside, $TAVRICK_JOBS jobs, $(nproc) processors) =="
printf '%s\n' "${figures[@]}"
exit $failed
