#include "ticks.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace {
ClockMode mode = CLOCK_REAL;
uint32_t fixedNow = 0;   // the fixed clock
uint32_t lastTick = 0;   // recorded by frameStart
int ticks = 0;           // length of the previous frame

// Real time for pacing the fixed clock, independent of SDL being up.
using Clock = std::chrono::steady_clock;
Clock::time_point realFrameStart;

void sleepUntil(Clock::time_point deadline) {
  // Sleep to within two milliseconds, then spin: the OS may wake us late.
  auto coarse = deadline - std::chrono::milliseconds(2);
  if (Clock::now() < coarse) std::this_thread::sleep_until(coarse);
  while (Clock::now() < deadline) {
  }
}
}  // namespace

void ticksSetMode(ClockMode m) { mode = m; }
ClockMode ticksMode() { return mode; }

uint32_t ticksNow() {
  if (mode == CLOCK_REAL) return SDL_GetTicks();
  return fixedNow;
}

void ticksAdvance(int ms) {
  if (mode != CLOCK_REAL) fixedNow += static_cast<uint32_t>(ms);
}

void frameStart() {
  uint32_t now = ticksNow();
  ticks = static_cast<int>(now - lastTick);
  lastTick = now;
  realFrameStart = Clock::now();
}

int getTicks() { return ticks; }

int getTimeSinceFrameStart() { return static_cast<int>(ticksNow() - lastTick); }

void ticksWaitFrame(uint32_t frameBegin) {
  switch (mode) {
    case CLOCK_FAST:
      fixedNow = frameBegin + FRAME_MS;
      return;
    case CLOCK_FIXED:
      sleepUntil(realFrameStart + std::chrono::milliseconds(FRAME_MS));
      fixedNow = frameBegin + FRAME_MS;
      return;
    case CLOCK_REAL: {
      uint32_t elapsed = SDL_GetTicks() - frameBegin;
      if (elapsed < static_cast<uint32_t>(FRAME_MS))
        sleepUntil(Clock::now() + std::chrono::milliseconds(FRAME_MS - elapsed));
      while (SDL_GetTicks() - frameBegin < static_cast<uint32_t>(FRAME_MS)) {
      }
      return;
    }
  }
}
