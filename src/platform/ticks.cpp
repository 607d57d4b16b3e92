#include "platform/ticks.h"


#include <SDL.h>

#include <chrono>
#include <thread>

namespace {
// The fixed clock starts as if start-up had taken a second, like the real one
// does, so that "more than N ms since 0" tests in the game behave alike.
constexpr uint32_t FIXED_START = 1000;

ClockMode mode = CLOCK_REAL;
uint32_t fixedNow = FIXED_START;  // the fixed clock
uint32_t lastTick = 0;            // recorded by frameStart
int ticks = 0;                    // length of the previous frame
int fps = 0;                      // frames counted towards the next refresh
int fpsSecondCounter = 0;         // milliseconds counted towards it
std::string fpsStr = "00";        // the text on screen

// Real time for pacing the fixed clock, independent of SDL being up.
using Clock = std::chrono::steady_clock;
Clock::time_point realFrameStart;
// When the current fixed-clock frame is due to end in real time. Kept as a
// schedule, so a late wake-up is made up by the next frames instead of
// slowing the run below 50 frames per second.
Clock::time_point fixedDeadline;

// Sleeping is cheap but the OS may wake us late, so sleep until about a
// millisecond before the deadline and spin the rest.
constexpr auto SPIN = std::chrono::microseconds(1200);

void sleepUntil(Clock::time_point deadline) {
  auto coarse = deadline - SPIN;
  if (Clock::now() < coarse) std::this_thread::sleep_until(coarse);
  while (Clock::now() < deadline) {
  }
}
}  // namespace

void ticksSetMode(ClockMode m) {
  mode = m;
  if (mode != CLOCK_REAL) {
    // Every frame counts FRAME_MS, the first one included.
    fixedNow = FIXED_START;
    lastTick = FIXED_START - FRAME_MS;
  }
}


uint32_t ticksNow() {
  if (mode == CLOCK_REAL) return SDL_GetTicks();
  return fixedNow;
}

void ticksAdvance(int ms) {
  if (mode != CLOCK_REAL) fixedNow += static_cast<uint32_t>(ms);
}

void frameStart() {
  uint32_t now = ticksNow();
  // Unsigned difference first: right across the clock's wrap.
  const uint32_t gap = now - lastTick;
  ticks = gap > static_cast<uint32_t>(FRAME_MAX_MS) ? FRAME_MAX_MS : static_cast<int>(gap);
  lastTick = now;
  realFrameStart = Clock::now();
}

int getTicks() { return ticks; }

const std::string& fpsCountFrame() {
  ++fps;
  fpsSecondCounter += ticks;
  if (fpsSecondCounter >= 1000) {
    fpsStr = std::to_string(fps) + " Fps";
    fps = 0;
    fpsSecondCounter = 0;
  }
  return fpsStr;
}

std::string fpsText() { return fpsStr; }

int getTimeSinceFrameStart() { return static_cast<int>(ticksNow() - lastTick); }

void ticksWaitFrame(uint32_t frameBegin) {
  switch (mode) {
    case CLOCK_FAST:
      fixedNow = frameBegin + FRAME_MS;
      return;
    case CLOCK_FIXED: {
      constexpr auto frame = std::chrono::milliseconds(FRAME_MS);
      fixedDeadline += frame;
      // Far behind (a stall, or the first frame): start the schedule afresh
      // rather than rushing through frames to catch up.
      if (fixedDeadline < realFrameStart || fixedDeadline > realFrameStart + 2 * frame)
        fixedDeadline = realFrameStart + frame;
      sleepUntil(fixedDeadline);
      fixedNow = frameBegin + FRAME_MS;
      return;
    }
    case CLOCK_REAL: {
      // The frame ends when SDL's millisecond counter says 20 ms have passed
      // (compared unsigned, so a wrap cannot stall it). Sleep while more than
      // a millisecond is left, then watch the counter.
      for (;;) {
        uint32_t elapsed = SDL_GetTicks() - frameBegin;
        if (elapsed >= static_cast<uint32_t>(FRAME_MS)) return;
        uint32_t left = FRAME_MS - elapsed;
        if (left > 1)
          std::this_thread::sleep_for(std::chrono::milliseconds(left - 1));
        else
          std::this_thread::yield();
      }
    }
  }
}
