#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz targets of fuzz/ for as long as asked, one after another.
#
#   scripts/fuzz.sh [--time SECONDS | --runs N] [--jobs J] [TARGET...]
#
# Default: 60 seconds for each target (level level_play teleport settings
# info hig replay cli). --jobs runs J fuzzing processes for each target (the
# machine may be shared: keep it small). Builds in build-fuzz with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer. What a target learns stays
# in build-fuzz/fuzz-corpus/TARGET for the next run; a crash or a broken
# round trip leaves its input in build-fuzz/fuzz-artifacts/ and ends the
# script with a failure. The last line for each target gives executions,
# executions per second and the result.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=60)
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(level level_play teleport settings info hig replay cli)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: needs clang (Debian packages clang and libclang-rt-dev)" >&2
  exit 1
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRICK_SANITIZE=ON \
  -DTAVRICK_FUZZ=ON -DTAVRICK_BENCH=OFF -DTAVRICK_TOOLS=OFF >/dev/null
cmake --build "$build" -j "${TAVRICK_JOBS:-3}" --target "${targets[@]/#/fuzz_}" >/dev/null

mkdir -p "$build/fuzz-artifacts"
failed=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$corpus"
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  log="$build/fuzz-$t.log"
  par=()
  # Several processes share the corpus; their logs go to fuzz-N.log.
  [ "$jobs" -gt 1 ] && par=(-jobs="$jobs" -workers="$jobs")
  echo "== fuzz_$t (${limit[*]}, $jobs process(es)) =="
  start=$(date +%s)
  rc=0
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/fuzz_$t" "${limit[@]}" "${par[@]}" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t-" "${dict[@]}" \
    "$corpus" "fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  secs=$(( $(date +%s) - start ))
  if [ "$jobs" -gt 1 ]; then
    runs=0
    for f in fuzz-*.log; do
      [ -f "$f" ] || continue
      n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$f" | grep -o '[0-9]*$' | tail -1 || true)
      runs=$((runs + ${n:-0}))
      cat "$f" >>"$log"
      rm -f "$f"
    done
  else
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  fi
  runs=${runs:-0}
  rate=$(( secs > 0 ? runs / secs : runs ))
  if ! grep -q 'ERROR: \|fuzz check failed\|deadly signal\|Test unit written' "$log" &&
     { [ "$rc" -eq 0 ] || grep -q 'run interrupted' "$log"; }; then
    echo "fuzz_$t: $runs executions in ${secs}s ($rate exec/s), no findings"
  else
    echo "fuzz_$t: $runs executions in ${secs}s ($rate exec/s), FINDING (see $log and $build/fuzz-artifacts/)"
    failed=1
  fi
done
exit $failed
