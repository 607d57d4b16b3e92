#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tavrick and runs every test twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer, which also runs the fuzz
# targets briefly when clang is there. Any failure exits non-zero.
set -euo pipefail
cd "$(dirname "$0")"
# The tests drive a real window on a virtual X server as well.
export TAVRICK_TEST_PACKAGES=${TAVRICK_TEST_PACKAGES:-1}
source scripts/deps.sh
tavrick_install_deps

jobs=${TAVRICK_JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== normal build =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVRICK_SANITIZE=ON \
      -DTAVRICK_BENCH=OFF -DTAVRICK_TOOLS=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz targets need clang's libFuzzer: built with the same sanitizers,
# each tries a fixed number of inputs from its seeds (scripts/fuzz.sh runs
# them for longer).
if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzz targets (clang, sanitizers) =="
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRICK_SANITIZE=ON \
        -DTAVRICK_FUZZ=ON -DTAVRICK_BENCH=OFF -DTAVRICK_TOOLS=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
else
  echo "== fuzz targets skipped: no clang =="
fi
