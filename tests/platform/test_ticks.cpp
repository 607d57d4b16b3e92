// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/ticks.h"
#include "gfx/fps.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace {
// One pass of the main loop's clock handling.
int frame() {
  uint32_t begin = ticksNow();
  frameStart();
  int len = getTicks();
  ticksWaitFrame(begin);
  return len;
}
}  // namespace

TEST(Ticks, FixedClockCountsEveryFrameAsTwentyMilliseconds) {
  for (ClockMode m : {CLOCK_FAST, CLOCK_FIXED}) {
    ticksSetMode(m);
    uint32_t start = ticksNow();
    EXPECT_GE(start, 50u) << "a fresh clock should not look like the first 50 ms";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(), FRAME_MS) << "mode " << m << " frame " << i;
    EXPECT_EQ(ticksNow(), start + 5 * FRAME_MS);
    // Time spent inside a frame is what the game itself moved the clock by.
    uint32_t begin = ticksNow();
    frameStart();
    EXPECT_EQ(getTimeSinceFrameStart(), 0);
    ticksAdvance(7);
    EXPECT_EQ(getTimeSinceFrameStart(), 7);
    ticksWaitFrame(begin);
    EXPECT_EQ(ticksNow(), begin + FRAME_MS);
  }
  ticksSetMode(CLOCK_REAL);
}

TEST(Ticks, RealClockFramesFollowTheSchedule) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
  ticksSetMode(CLOCK_REAL);
  // The wall clock is the game's clock here, so only what the schedule
  // guarantees is checked: five frames cannot end before 100 ms are over.
  uint32_t begin = SDL_GetTicks();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_GE(SDL_GetTicks() - begin, static_cast<uint32_t>(5 * FRAME_MS - 1));
  SDL_Quit();
}

TEST(Ticks, ScheduleMakesUpSmallDelaysAndRestartsAfterStalls) {
  using std::chrono::milliseconds;
  using ns = std::chrono::nanoseconds;
  struct Case {
    const char* what;
    long previousMs, startMs, wantMs;
  };
  // The previous frame was due to end at 1000 ms.
  const Case cases[] = {
      {"on time: 20 ms after the last deadline", 1000, 1000, 1020},
      {"showing the frame took 6 ms: the wait is shorter", 1000, 1006, 1020},
      {"half a frame late: still made up in one frame", 1000, 1010, 1020},
      {"more than half a frame late: no rush, start afresh", 1000, 1011, 1031},
      {"a stall of seconds: no burst of frames", 1000, 5000, 5020},
      {"the first frame (no previous deadline)", 0, 1234, 1254},
  };
  for (const Case& c : cases) {
    ns got = ticksNextDeadline(milliseconds(c.previousMs), milliseconds(c.startMs));
    EXPECT_EQ(got, ns(milliseconds(c.wantMs))) << c.what;
  }
  // Frames of 26 ms work in a row (draw plus a slow flip) cannot keep 50 Hz:
  // every frame then gets its full slot from its own start, never less.
  ns deadline = milliseconds(1000), start = milliseconds(1000);
  for (int i = 0; i < 5; ++i) {
    ns next = ticksNextDeadline(deadline, start);
    EXPECT_GE(next - deadline, ns(milliseconds(FRAME_MS))) << "frame " << i;
    deadline = next;
    start = std::max(deadline, start + milliseconds(26));
  }
}

TEST(Ticks, FrameRateTextCountsTheRefreshingFrame) {
  SDL_Surface* scr = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(scr, nullptr);
  ticksSetMode(CLOCK_FAST);
  EXPECT_EQ(fpsText(), "00");
  for (int i = 1; i <= 49; ++i) {
    frame();
    drawFPS(scr);
  }
  EXPECT_EQ(fpsText(), "00") << "49 frames are 980 ms";
  frame();
  drawFPS(scr);
  EXPECT_EQ(fpsText(), "50 Fps");
  // Frames without drawFPS (the counter switched off) do not count; slow
  // frames of 40 ms refresh after 25.
  for (int i = 0; i < 100; ++i) frame();
  auto slowFrame = [] {
    ticksAdvance(FRAME_MS);  // the previous frame ran 20 ms late
    frame();
  };
  for (int i = 1; i <= 24; ++i) {
    slowFrame();
    drawFPS(scr);
  }
  EXPECT_EQ(fpsText(), "50 Fps");
  slowFrame();
  drawFPS(scr);
  EXPECT_EQ(fpsText(), "25 Fps");
  SDL_FreeSurface(scr);
  ticksSetMode(CLOCK_REAL);
}
