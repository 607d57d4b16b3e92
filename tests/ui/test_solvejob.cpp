// SPDX-License-Identifier: GPL-3.0-or-later
// A hint's or a Check's search where no thread can be started runs in
// slices inside the frames that poll it: its answers must be the ones the
// search on a thread gives, taken in the same frame on the fast clock, and
// leaving or cancelling must drop it.
#include "ui/solvejob.h"

#include <gtest/gtest.h>

#include <string>

#include "core/board.h"
#include "platform/ticks.h"
#include "solve/solution.h"

namespace {

class SlicedJob : public ::testing::Test {
 protected:
  void SetUp() override { ticksSetMode(CLOCK_FAST); }
  void TearDown() override { ticksSetMode(CLOCK_FAST); }
  static Sim load(const char* file) {
    Sim s;
    std::string err;
    EXPECT_TRUE(s.load(file, err)) << err;
    return s;
  }
  // Polls once per frame until the answer is taken; the frame it came in.
  static int framesUntilAnswer(SolveJob& job) {
    for (int frame = 1; frame <= 1000000; ++frame)
      if (job.poll()) return frame;
    return -1;
  }
};

TEST_F(SlicedJob, AHintFromABoardInPlayGivesTheThreadsAnswerInTheSameFrame) {
  struct Case {
    const char* level;
    int frames;  // frames run before the hint is asked for: bricks may be in the air
  };
  const Case cases[] = {
      {"packs/000_tavrick/levels/level14.tvl", 0},
      {"packs/000_tavrick/levels/level14.tvl", 7},
      {"packs/010_machines/levels/level3.tvl", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " after " + std::to_string(c.frames) + " frames");
    Sim sim = load(c.level);
    for (int i = 0; i < c.frames; ++i) sim.step();
    const SolveLimits lim;
    SolveJob threaded(true), sliced(false);
    threaded.start(*sim.field(), false, lim);
    sliced.start(*sim.field(), false, lim);
    EXPECT_EQ(framesUntilAnswer(threaded), SOLVE_JOB_FIXED_FRAMES);
    EXPECT_EQ(framesUntilAnswer(sliced), SOLVE_JOB_FIXED_FRAMES);
    const SolveResult &a = sliced.result(), &b = threaded.result();
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.message, b.message);
    EXPECT_EQ(a.pushes, b.pushes);
    EXPECT_EQ(a.stats.states, b.stats.states);
    EXPECT_FALSE(sliced.running());
  }
}

TEST_F(SlicedJob, ACheckOnTheRealClockMeasuresAsTheThreadDoes) {
  Sim sim = load("packs/010_machines/levels/level13.tvl");
  SolveJob threaded(true), sliced(false);
  threaded.startMetrics(*sim.field(), SolveLimits{});
  ASSERT_EQ(framesUntilAnswer(threaded), SOLVE_JOB_FIXED_FRAMES);
  // The real clock takes the answer in the first frame it is ready: every
  // frame's slice moves the search on, so it comes.
  ticksSetMode(CLOCK_REAL);
  sliced.startMetrics(*sim.field(), SolveLimits{});
  ASSERT_GT(framesUntilAnswer(sliced), 0);
  const LevelMetrics &a = sliced.metrics(), &b = threaded.metrics();
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.par, b.par);
  EXPECT_EQ(a.states, b.states);
  EXPECT_EQ(a.deadStates, b.deadStates);
  EXPECT_EQ(a.winningFirstMoves, b.winningFirstMoves);
  EXPECT_EQ(a.losingFirstMoves, b.losingFirstMoves);
  EXPECT_EQ(a.needed(), b.needed());
  EXPECT_EQ(a.choices, b.choices);
  EXPECT_EQ(sliced.result().message, threaded.result().message);
  EXPECT_GT(sliced.cpuSeconds(), 0.0) << "the slices' processor time is what a hint's cost reports";
}

TEST_F(SlicedJob, ACancelledSearchIsDroppedAndANewOneStarts) {
  Sim sim = load("packs/000_tavrick/levels/level14.tvl");
  SolveJob job(false);
  job.start(*sim.field(), false, SolveLimits{});
  EXPECT_FALSE(job.poll());
  job.cancel();
  EXPECT_FALSE(job.running());
  EXPECT_FALSE(job.poll()) << "nothing is taken from a cancelled search";
  job.start(*sim.field(), true, SolveLimits{});
  EXPECT_TRUE(job.running());
  EXPECT_EQ(framesUntilAnswer(job), SOLVE_JOB_FIXED_FRAMES);
  EXPECT_EQ(job.result().status, SolveStatus::Solved);
}

}  // namespace
