#include <gtest/gtest.h>

#include "platform/ticks.h"
#include "gfx/fps.h"

#include <SDL.h>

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

TEST(Ticks, RealClockFrameLastsAtLeastTwentyMilliseconds) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
  ticksSetMode(CLOCK_REAL);
  for (int i = 0; i < 3; ++i) {
    uint32_t begin = SDL_GetTicks();
    frameStart();
    ticksWaitFrame(begin);
    EXPECT_GE(SDL_GetTicks() - begin, static_cast<uint32_t>(FRAME_MS));
  }
  frameStart();
  EXPECT_GE(getTicks(), FRAME_MS);
  SDL_Quit();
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
