// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

struct SDL_Surface;

// Every millisecond the game reads comes from here, so that a scripted run can
// replace the wall clock with a fixed one and replay exactly.
enum ClockMode {
  CLOCK_REAL,   // SDL's millisecond timer
  CLOCK_FIXED,  // every frame counts exactly FRAME_MS; the loop still paces to real time
  CLOCK_FAST,   // fixed, and the loop never waits
};

constexpr int FRAME_MS = 20;
// The most one frame counts. A longer gap (the window dragged, the disk slow,
// the machine suspended) is a stall, and the game's timers must not jump by
// it: the level's clock would run out before the player sees it again.
constexpr int FRAME_MAX_MS = 100;

void ticksSetMode(ClockMode mode);
ClockMode ticksMode();
// The game's millisecond clock (stands in for SDL_GetTicks everywhere).
uint32_t ticksNow();
// Moves the fixed clock on by ms; does nothing on the real clock. For tests
// and the frame wait.
void ticksAdvance(int ms);

// Called once per frame before the buttons are read.
void frameStart();
// Length of the previous frame in milliseconds, at most FRAME_MAX_MS.
int getTicks();
// Milliseconds spent so far in the current frame.
int getTimeSinceFrameStart();
// Counts the frame for the frame rate and returns its text, refreshed about
// once a second ("00" until the first second is full). Only counted frames
// count: the rate is of frames that showed it.
const std::string& fpsCountFrame();
// The frame-rate text as it was last shown.
std::string fpsText();

// Ends the frame that began at lastTick. Frames start FRAME_MS apart, start
// to start, on a schedule of real time: whatever the frame spent drawing and
// showing itself is taken from its wait. On the fixed clock the game's clock
// then moves on by exactly FRAME_MS; the fast clock does that without waiting.
void ticksWaitFrame(uint32_t lastTick);
// Asked every few milliseconds while the real or fixed clock waits out a
// frame: when it says yes, the wait ends there and then (a quit request
// must not sit out the rest of the frame). Null: the wait is never cut.
void ticksSetWaitBreak(bool (*stop)());

// The schedule: where a frame that started at `start` ends, given where the
// previous frame was due to end (both as time since any fixed point).
std::chrono::nanoseconds ticksNextDeadline(std::chrono::nanoseconds previous,
                                           std::chrono::nanoseconds start);
