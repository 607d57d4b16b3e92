// SPDX-License-Identifier: GPL-3.0-or-later
// The solver on the default pack's levels and on large boards (bench/levels:
// 12 and 16 bricks). Reported per level: states stored and the time of one
// whole solve; run with --benchmark_filter to pick levels, and set
// TAVRICK_SOLVE_THREADS to try several threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "solve/solver.h"

namespace {

const std::string SRC = TAVRICK_SOURCE_DIR;

void solveFile(benchmark::State& state, const std::string& file) {
  SolveLimits lim;
  lim.writeSolution = false;
  if (const char* t = std::getenv("TAVRICK_SOLVE_THREADS")) lim.threads = std::atoi(t);
  long states = 0;
  for (auto _ : state) {
    SolveResult r = solveLevelFile(file, lim);
    if (r.status != SolveStatus::Solved) state.SkipWithError(r.message.c_str());
    states = r.stats.states;
    benchmark::DoNotOptimize(r.pushes.data());
  }
  state.counters["states"] = static_cast<double>(states);
}

bool exists(const std::string& f) {
  struct stat st;
  return stat(f.c_str(), &st) == 0;
}

int registerAll() {
  for (int n = 0;; ++n) {
    const std::string f = SRC + "/packs/000_tavrick/levels/level" + std::to_string(n) + ".tvl";
    if (!exists(f)) break;
    benchmark::RegisterBenchmark(("pack/level" + std::to_string(n)).c_str(), solveFile, f)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  for (const char* name : {"boxes12", "boxes16"})
    benchmark::RegisterBenchmark((std::string("large/") + name).c_str(), solveFile,
                                 SRC + "/bench/levels/" + name + ".tvl")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return 0;
}
const int registered = registerAll();

}  // namespace
