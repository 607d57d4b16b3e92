// What the search may take and what its answers claim: the reach map must
// follow teleports, movers carry bricks, a board that keeps moving is its
// own answer, and a search that would grow without end stops within its
// memory and says so.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"
#include "solve/level_fixture.h"
#include "solve/metrics.h"
#include "solve/search.h"
#include "solve/solver.h"

namespace {

using solvetest::Level;

// A closed room on the right: the left brick gets in only by resting on the
// teleport in (3,9), which drops it into the room.
Level teleportOnly() {
  Level lv({"......#....", "......#....", "......#....", "......#....", "......#....", "......#....",
            "......#....", "......#....", "......#....", ".1....#...1", "###########"});
  teleAddToList(lv.info->teleList, 3, 9, 8, 2);
  return lv;
}

TEST(SearchReach, APairThatMeetsOnlyThroughATeleportIsSolved) {
  Level lv = teleportOnly();
  solve::SearchConfig cfg;
  solve::Search s(*lv.pf, *lv.info, cfg);
  EXPECT_FALSE(s.hopeless(*lv.pf)) << "the reach map must follow the teleport";
  SolveResult r = lv.solve();
  ASSERT_EQ(r.status, SolveStatus::Solved) << r.message;
  EXPECT_EQ(r.pushes.size(), 3u);
  Sim sim = Sim::fromField(*lv.pf, *lv.info);
  EXPECT_TRUE(checkMoves(sim, r.written).won) << writtenSolutionText(r);
}

TEST(SearchReach, APlatformFerriesABrickOverAGap) {
  // The floor has a gap only the platform crosses; a brick that drops in is lost.
  Level lv({"..1.......1", "###H....###", "...........", "###########"});
  SolveResult r = lv.solve();
  ASSERT_EQ(r.status, SolveStatus::Solved) << r.message;
  bool waited = false;
  for (const SolvePush& p : r.pushes) waited = waited || p.waits > 0;
  EXPECT_TRUE(waited) << "the line must wait for the platform";
  Sim sim = Sim::fromField(*lv.pf, *lv.info);
  EXPECT_TRUE(checkMoves(sim, r.written).won) << writtenSolutionText(r);
  // Without it both bricks must drop into the gap and meet there: longer.
  LevelCopy without = withoutMechanic(*lv.pf, *lv.info, MECH_PLATFORM);
  SolveResult w = solveLevel(*without.field, *without.info, SolveLimits{});
  ASSERT_EQ(w.status, SolveStatus::Solved) << w.message;
  EXPECT_GE(w.pushes.size(), r.pushes.size() + MECHANIC_MARGIN);
}

TEST(SearchVerdicts, ABoardThatNeverComesToRestIsNoNoSolution) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int sx, sy, dx, dy;  // the teleport
    SolveStatus want;
  };
  const std::vector<Case> cases = {
      // A brick falls onto the teleport, which puts it back above itself.
      {"from the start", {"..2........", "...........", "...........", "...........", "...........",
                          "...........", "...........", "...........", "...........", ".....2.2...",
                          "###########"},
       2, 9, 2, 2, SolveStatus::NeverAtRest},
      // The only push drops the brick into that loop.
      {"after the only push", {".#1........", "..#........", "...........", "...........",
                               "........1..", "###########"},
       3, 9, 3, 2, SolveStatus::NeverAtRest},
      // The loop is one push away, but another line wins.
      {"beside a winning line", {"..1........", "..#........", "...........", "...........",
                                 "1..........", "###########"},
       3, 9, 3, 2, SolveStatus::Solved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv(c.rows);
    teleAddToList(lv.info->teleList, c.sx, c.sy, c.dx, c.dy);
    SolveResult r = lv.solve();
    EXPECT_EQ(r.status, c.want) << r.message;
    if (c.want == SolveStatus::NeverAtRest) {
      EXPECT_NE(r.message.find("never comes to rest"), std::string::npos) << r.message;
      LevelMetrics m = measureLevel(*lv.pf, *lv.info, SolveLimits{});
      EXPECT_EQ(m.solution.status, SolveStatus::NeverAtRest);
    }
  }
}

// Peak resident memory since the last reset, in bytes (0 where unknown).
long peakRss() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  return 0;
}
long rssNow() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  return 0;
}

// Nine kinds on two shelves and a floor, in an order that keeps them moving
// about for a long time: far more positions than a small budget holds.
Level exploding() {
  return Level({"123456789..", "#########..", "..987654321", "..#########", "13579.2468.", "###########"});
}

TEST(SearchBounds, AnExplodingBoardStopsAtItsMemoryBudget) {
  Level lv = exploding();
  SolveLimits lim;
  lim.maxMegabytes = 16;
  lim.threads = 2;
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
  }
  const long before = rssNow();
  SolveResult r = lv.solve(lim);
  const long peak = peakRss();
  ASSERT_EQ(r.status, SolveStatus::GaveUp) << r.message;
  EXPECT_EQ(r.stats.bound, SolveBound::Memory);
  EXPECT_LE(r.stats.bytes, 16L << 20);
  EXPECT_GT(r.stats.bytes, 8L << 20) << "the budget is to be used, not guessed at";
  EXPECT_NE(r.message.find("gave up at the bounds: 16 MB of memory"), std::string::npos) << r.message;
  if (before > 0 && peak > 0) {
    EXPECT_LE(peak - before, (16L + 32L) << 20);
  }
}

TEST(SearchBounds, StatesAndCancellingStopTheSameBoard) {
  Level lv = exploding();
  SolveLimits few;
  few.maxStates = 5000;
  SolveResult r = lv.solve(few);
  EXPECT_EQ(r.status, SolveStatus::GaveUp);
  EXPECT_EQ(r.stats.bound, SolveBound::States);
  EXPECT_NE(r.message.find("5000 positions"), std::string::npos) << r.message;
  std::atomic<bool> cancel{true};
  SolveResult c = solveLevel(*lv.pf, *lv.info, SolveLimits{}, &cancel);
  EXPECT_EQ(c.status, SolveStatus::GaveUp);
  EXPECT_EQ(c.stats.bound, SolveBound::Cancelled);
}

}  // namespace
