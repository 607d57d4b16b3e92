// SPDX-License-Identifier: GPL-3.0-or-later
// Instructions per frame of the real game, scene by scene: the headless demo,
// the title's burst, every pack's first level and its editor reached through
// the menus, and the 1x and 3x windows. The count comes from valgrind's
// callgrind (this machine's processor offers no instruction counter to
// perf_event_open), one dump per pass of the main loop, through
// scripts/frame_cost.sh, which also names the scenes; the game is the one
// built beside this benchmark. Counts repeat exactly from run to run, so
// the counters, not the times, are the figures: the worst frame after the
// start-up should stay under 5 M instructions everywhere.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {
const std::string SCRIPT = std::string(TAVRICK_SOURCE_DIR) + "/scripts/frame_cost.sh";

// The standard output of a command, or nothing when it fails.
bool runCommand(const std::string& cmd, std::string& out) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p) == 0;
}

void frameCost(benchmark::State& state, const std::string& scene) {
  for (auto _ : state) {
    std::string out;
    if (!runCommand(SCRIPT + " --raw '" + TAVRICK_BINARY_DIR + "' " + scene, out)) {
      state.SkipWithError("frame_cost.sh failed (valgrind missing?)");
      return;
    }
    std::istringstream lines(out);
    std::string name;
    long frame = 0;
    double insn = 0, startUp = 0, worst = 0, worstAt = 0;
    std::vector<double> frames;
    while (lines >> name >> frame >> insn) {
      if (frame == 0) {
        startUp = insn;
        continue;
      }
      frames.push_back(insn);
      if (insn > worst) {
        worst = insn;
        worstAt = static_cast<double>(frame);
      }
    }
    if (frames.empty()) {
      state.SkipWithError("no frames counted");
      return;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["startup_insn"] = startUp;
    state.counters["median_insn"] = frames[(frames.size() - 1) / 2];
    state.counters["p90_insn"] = frames[frames.size() * 9 / 10];
    state.counters["worst_insn"] = worst;
    state.counters["worst_frame"] = worstAt;
  }
}

// One benchmark per scene the script knows, registered before main runs.
const bool registered = [] {
  std::string out;
  if (!runCommand(SCRIPT + " --list", out)) return false;
  std::istringstream names(out);
  std::string scene;
  while (names >> scene)
    benchmark::RegisterBenchmark(("FrameCost/" + scene).c_str(), frameCost, scene)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  return true;
}();
}  // namespace
