#!/usr/bin/env bash
# Installs what is missing, builds Tavrick in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tavrick_install_deps
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTAVRICK_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc 2>/dev/null || echo 2)" --target tavrick >/dev/null
exec ./build-release/tavrick "$@"
