// SPDX-License-Identifier: GPL-3.0-or-later
// The solver on every shipped pack's levels, on large boards (bench/levels:
// 12 and 16 bricks), on busy boards of many kinds and machines (to a 30 s
// bound), and on boards that explode (shelves of nine kinds in an order that keeps them
// apart; rooms joined by teleports), which run to a 10 s bound. Reported:
// states stored, positions stored per second of processor time and the time
// of one whole solve, per level and per pack ("PACK/all": every level of the
// pack once, its positions over its time). Run with --benchmark_filter to pick
// levels, and set TAVRICK_SOLVE_THREADS to try several threads (the rate is
// then per second of all threads' time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "solve/solver.h"

namespace {

const std::string SRC = TAVRICK_SOURCE_DIR;

SolveLimits limits(double seconds) {
  SolveLimits lim;
  lim.writeSolution = false;
  lim.maxSeconds = seconds;
  if (const char* t = std::getenv("TAVRICK_SOLVE_THREADS")) lim.threads = std::atoi(t);
  return lim;
}

void solveFiles(benchmark::State& state, const std::vector<std::string>& files, double seconds) {
  const SolveLimits lim = limits(seconds);
  long states = 0;
  for (auto _ : state) {
    states = 0;
    for (const std::string& file : files) {
      SolveResult r = solveLevelFile(file, lim);
      // A bounded run is measured as far as it went.
      if (r.status != SolveStatus::Solved && seconds == 0) state.SkipWithError((file + ": " + r.message).c_str());
      states += r.stats.states;
      benchmark::DoNotOptimize(r.pushes.data());
    }
  }
  state.counters["states"] = static_cast<double>(states);
  state.counters["positions/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

bool exists(const std::string& f) {
  struct stat st;
  return stat(f.c_str(), &st) == 0;
}

std::vector<std::string> packs() {
  std::vector<std::string> out;
  if (DIR* d = opendir((SRC + "/packs").c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.' && exists(SRC + "/packs/" + e->d_name + "/levels/level0.tvl")) out.push_back(e->d_name);
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void add(const std::string& name, std::vector<std::string> files, double seconds) {
  benchmark::RegisterBenchmark(name.c_str(), solveFiles, std::move(files), seconds)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

int registerAll() {
  for (const std::string& pack : packs()) {
    std::vector<std::string> all;
    for (int n = 0;; ++n) {
      const std::string f = SRC + "/packs/" + pack + "/levels/level" + std::to_string(n) + ".tvl";
      if (!exists(f)) break;
      all.push_back(f);
      add(pack + "/level" + std::to_string(n), {f}, 0.0);
    }
    add(pack + "/all", all, 0.0);
  }
  for (const char* name : {"boxes12", "boxes16"}) add(std::string("large/") + name, {SRC + "/bench/levels/" + name + ".tvl"}, 0.0);
  // Fourteen bricks of seven kinds with a lift, a platform and belts: the
  // machines' turns multiply the positions of every arrangement of bricks.
  for (const char* name : {"busy_works", "busy_tall", "busy_ferry"})
    add(std::string("busy/") + name, {SRC + "/bench/levels/" + name + ".tvl"}, 30.0);
  for (const char* name : {"shelves", "rooms"})
    add(std::string("hostile/") + name, {SRC + "/bench/levels/" + name + ".tvl"}, 10.0);
  return 0;
}
const int registered = registerAll();

}  // namespace
