/*
 * Checks the frame clock. In the fast and fixed modes each frame counts as exactly FRAME_MS, and
 * time the game adds inside a frame counts towards it. In real mode ticksWaitFrame holds each
 * frame for at least FRAME_MS of SDL time.
 */
#include <gtest/gtest.h>

#include "ticks.h"

#include <SDL.h>

namespace {
// One pass of the main loop's clock handling.
int frame() {
  uint32_t begin = ticksNow();
  frameStart();
  // getTicks is read right after frameStart; the test expects it to equal FRAME_MS.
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
    // Seven of the twenty milliseconds are already spent, so the wait adds only thirteen more.
    ticksWaitFrame(begin);
    EXPECT_EQ(ticksNow(), begin + FRAME_MS);
  }
  // Real mode is set back for the tests that follow in this process.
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
