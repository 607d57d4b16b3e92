#!/usr/bin/env bash
# Builds Tavrick and runs every test twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure exits non-zero.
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
