#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tavrick and runs its tests in stages:
#   normal  the release build and every test
#   asan    a build under AddressSanitizer and UndefinedBehaviorSanitizer and
#           every test but the slow ones labelled "once", which the normal
#           stage has run already
#   fuzz    the fuzz targets, briefly, built with clang and the same
#           sanitizers (skipped without clang; scripts/fuzz.sh runs them longer)
# Every chosen stage runs even when an earlier one fails, so one failure never
# hides the state of the others; a summary line per stage ends the output and
# the exit status is non-zero if any stage failed.
#
# TAVRICK_STAGES=normal,asan,fuzz (the default) chooses the stages, in that
# order: TAVRICK_STAGES=normal is the quick loop. TAVRICK_JOBS sets the
# parallel jobs (default: the number of processors).
set -uo pipefail
cd "$(dirname "$0")"
# The tests drive a real window on a virtual X server as well.
export TAVRICK_TEST_PACKAGES=${TAVRICK_TEST_PACKAGES:-1}
source scripts/deps.sh
tavrick_install_deps || { echo "test.sh: the dependencies could not be installed" >&2; exit 1; }

jobs=${TAVRICK_JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

all_stages="normal asan fuzz"
stages=${TAVRICK_STAGES:-normal,asan,fuzz}
chosen=()
for s in ${stages//,/ }; do
  case " $all_stages " in
    *" $s "*) chosen+=("$s") ;;
    *) echo "test.sh: unknown stage '$s' in TAVRICK_STAGES (known: ${all_stages// /, })" >&2; exit 2 ;;
  esac
done
[ ${#chosen[@]} -gt 0 ] || { echo "test.sh: TAVRICK_STAGES chooses no stage" >&2; exit 2; }

# Each stage runs in a subshell with errexit of its own: its first failing
# command ends that stage, not the script.
stage_normal() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs"
  ctest --test-dir build --output-on-failure -j "$jobs"
}

stage_asan() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVRICK_SANITIZE=ON \
        -DTAVRICK_BENCH=OFF -DTAVRICK_TOOLS=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE once
}

# The fuzz targets need clang's libFuzzer: built with the same sanitizers,
# each tries a fixed number of inputs from its seeds.
stage_fuzz() {
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "no clang: fuzz targets not built"
    return 77
  fi
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRICK_SANITIZE=ON \
        -DTAVRICK_FUZZ=ON -DTAVRICK_BENCH=OFF -DTAVRICK_TOOLS=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
}

summary=()
failed=0
for s in "${chosen[@]}"; do
  echo "== stage $s =="
  began=$SECONDS
  (set -e; "stage_$s")
  rc=$?
  took="$((SECONDS - began)) s"
  case $rc in
    0) summary+=("$s: passed ($took)") ;;
    77) summary+=("$s: skipped ($took)") ;;
    *) summary+=("$s: FAILED, status $rc ($took)"); failed=1 ;;
  esac
done

echo "== summary =="
printf '%s\n' "${summary[@]}"
exit $failed
