// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ticks.h"


#include <SDL.h>

#include <algorithm>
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

// Real time for pacing, independent of SDL being up.
using Clock = std::chrono::steady_clock;
Clock::time_point realFrameStart;
// When the current frame is due to end in real time. Kept as a schedule, so
// the time spent showing a frame and a late wake-up are made up by the next
// frame instead of slowing the game below 50 frames per second.
Clock::time_point frameDeadline;

// The fixed clock must replay exactly at 50 frames per second, so it spins
// the last stretch the OS might oversleep. The real clock just sleeps: the
// schedule absorbs a late wake-up, and an idle game stays cheap.
constexpr auto SPIN = std::chrono::microseconds(1200);

// How often a long wait asks whether it should end early: short enough that
// a close request is answered within a few milliseconds, long enough that an
// idle game stays cheap.
constexpr auto BREAK_POLL = std::chrono::milliseconds(4);
bool (*waitBreak)() = nullptr;

void sleepUntil(Clock::time_point deadline, bool spin) {
  auto coarse = spin ? deadline - SPIN : deadline;
  if (waitBreak) {
    if (waitBreak()) return;
    for (auto now = Clock::now(); now < coarse; now = Clock::now()) {
      std::this_thread::sleep_until(std::min(coarse, now + BREAK_POLL));
      if (waitBreak()) return;
    }
  } else if (Clock::now() < coarse) {
    std::this_thread::sleep_until(coarse);
  }
  if (spin)
    while (Clock::now() < deadline) {
    }
}
}  // namespace

ClockMode ticksMode() { return mode; }

void ticksSetMode(ClockMode m) {
  mode = m;
  frameDeadline = {};  // the next frame starts a new schedule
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

std::chrono::nanoseconds ticksNextDeadline(std::chrono::nanoseconds previous,
                                           std::chrono::nanoseconds start) {
  constexpr std::chrono::nanoseconds frame = std::chrono::milliseconds(FRAME_MS);
  // A frame that began up to half a frame after its slot keeps the schedule
  // and is shortened by that much. Further behind (a stall, the first frame)
  // the schedule starts afresh: several short frames in a row would make
  // the game jump.
  std::chrono::nanoseconds next = previous + frame;
  if (start > previous + frame / 2 || next > start + frame) next = start + frame;
  return next;
}

void ticksSetWaitBreak(bool (*stop)()) { waitBreak = stop; }

void ticksWaitFrame(uint32_t frameBegin) {
#ifdef __EMSCRIPTEN__
  // A page never waits: the browser calls the next frame when it is due,
  // and the real clock's frames are as long as the browser's.
  if (mode != CLOCK_REAL) fixedNow = frameBegin + FRAME_MS;
  return;
#endif
  if (mode == CLOCK_FAST) {
    fixedNow = frameBegin + FRAME_MS;
    return;
  }
  frameDeadline = Clock::time_point(
      ticksNextDeadline(frameDeadline.time_since_epoch(), realFrameStart.time_since_epoch()));
  sleepUntil(frameDeadline, mode == CLOCK_FIXED);
  if (mode == CLOCK_FIXED) fixedNow = frameBegin + FRAME_MS;
}
