// SPDX-License-Identifier: GPL-3.0-or-later
// How much of a core the game's frame pacing burns while it waits: an idle
// game should hold 50 frames per second at no more than 10% of one core.
#include <benchmark/benchmark.h>

#include "platform/ticks.h"

#include <SDL.h>

#include <ctime>

namespace {
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}
double wallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// One pass of the main loop with nothing to draw: stamp, count, wait.
void idleFrames(benchmark::State& state, ClockMode mode) {
  SDL_Init(SDL_INIT_TIMER);
  ticksSetMode(mode);
  long frames = 0;
  double cpu0 = cpuSeconds(), wall0 = wallSeconds();
  for (auto _ : state) {
    uint32_t lastTick = ticksNow();
    frameStart();
    ticksWaitFrame(lastTick);
    ++frames;
  }
  double cpu = cpuSeconds() - cpu0, wall = wallSeconds() - wall0;
  state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
  state.counters["fps"] = wall > 0 ? frames / wall : 0;
  ticksSetMode(CLOCK_REAL);
  SDL_Quit();
}

void BM_IdleFrameRealClock(benchmark::State& state) { idleFrames(state, CLOCK_REAL); }
void BM_IdleFrameFixedClock(benchmark::State& state) { idleFrames(state, CLOCK_FIXED); }
}  // namespace

// 250 frames: five seconds of game time each.
BENCHMARK(BM_IdleFrameRealClock)->Iterations(250)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrameFixedClock)->Iterations(250)->UseRealTime()->Unit(benchmark::kMillisecond);
