// SPDX-License-Identifier: GPL-3.0-or-later
// The solver: its three answers, its line, its written form, its canonical
// board form, and that it can run on several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"
#include "solve/metrics.h"
#include "solve/search.h"
#include "solve/solver.h"
#include "solve/level_fixture.h"

namespace {

using solvetest::Level;

TEST(Solver, TellsSolvedNoSolutionAndGaveUpApart) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    SolveLimits lim;
    SolveStatus want;
    int pushes;
  };
  SolveLimits tight;
  tight.maxPushes = 2;
  SolveLimits few;
  few.maxStates = 3;
  const std::vector<Case> cases = {
      {"a pair two cells apart", {"1..1.......", "###########"}, {}, SolveStatus::Solved, 2},
      {"a pair walled apart", {"1.#.1......", "###########"}, {}, SolveStatus::NoSolution, -1},
      {"a single brick", {"1..........", "###########"}, {}, SolveStatus::NoSolution, -1},
      {"too few pushes allowed", {"1...1......", "###########"}, tight, SolveStatus::GaveUp, -1},
      {"too few states allowed", {"1...1..2..2", "###########"}, few, SolveStatus::GaveUp, -1},
      {"won by the fall alone", {"1..........", "1..........", "...........", "###########"}, {}, SolveStatus::Solved, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv(c.rows);
    SolveResult r = lv.solve(c.lim);
    EXPECT_EQ(r.status, c.want) << r.message;
    if (c.pushes >= 0) {
      EXPECT_EQ(static_cast<int>(r.pushes.size()), c.pushes);
    }
  }
}

TEST(Solver, FindsTheShortestLineAndItsWrittenFormWins) {
  Level lv({".2...1...2.", "####.###.##", "...1.......", "###########"});
  SolveResult r = lv.solve();
  ASSERT_EQ(r.status, SolveStatus::Solved) << r.message;
  EXPECT_EQ(r.message, "solved in " + std::to_string(r.pushes.size()) + " pushes");
  ASSERT_FALSE(r.written.empty());
  Sim sim = Sim::fromField(*lv.pf, *lv.info);
  CheckReport rep = checkMoves(sim, r.written);
  EXPECT_TRUE(rep.won) << rep.message << "\n" << writtenSolutionText(r);
  EXPECT_EQ(rep.pushes, static_cast<int>(r.pushes.size()));
}

TEST(Solver, RidesALiftAndWritesTheWaitForIt) {
  // The twin sits on a shelf only the lift reaches.
  Level lv({"....#......", "...........", "...#.1#....", "...#.##....", "...........", "...........",
            "...........", "..1........", "##.##V#####", "###########"});
  SolveResult r = lv.solve();
  ASSERT_EQ(r.status, SolveStatus::Solved) << r.message;
  Sim sim = Sim::fromField(*lv.pf, *lv.info);
  EXPECT_TRUE(checkMoves(sim, r.written).won) << writtenSolutionText(r);
  LevelCopy walled = withoutMechanic(*lv.pf, *lv.info, MECH_LIFT);
  EXPECT_EQ(mechanicsOf(*lv.pf, *lv.info), unsigned(MECH_LIFT));
  EXPECT_EQ(mechanicsOf(*walled.field, *walled.info), 0u);
}

// A board copied in the middle of play, a brick still falling. With a mover
// on the board the copy was once taken as already at rest: the falling brick
// went unseen, its twin looked alone, and a winnable board was called lost.
TEST(Solver, StartsFromABoardInMotion) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"no movers", {"1..........", "...........", "...........", "....1......", "###########"}},
      {"a lift running beside",
       {"1..........", "...........", "...........", "....1......", "#########V#", "###########"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level lv(c.rows);
    // Set the top brick falling, as a running game would have it.
    Sim sim = Sim::fromField(*lv.pf, *lv.info);
    for (int i = 0; i < 3; ++i) sim.step();
    ASSERT_TRUE(sim.field()->movingList->next) << "nothing in motion";
    EXPECT_EQ(Sim::fromField(*sim.field(), *lv.info).calmFrames(), 0) << "a copy in motion is not calm";
    SolveResult r = solveFromBoard(*sim.field(), SolveLimits{});
    ASSERT_EQ(r.status, SolveStatus::Solved) << r.message;
    EXPECT_EQ(r.pushes.size(), 3u);
  }
}

TEST(Solver, CancelsAndRunsOnSeveralThreadsAtOnce) {
  Level lv({"1.2...2.1..", "###########"});
  SolveResult alone = lv.solve();
  ASSERT_EQ(alone.status, SolveStatus::Solved);
  std::vector<SolveResult> results(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      SolveLimits lim;
      lim.threads = 1 + i % 2;
      results[i] = lv.solve(lim);
    });
  for (auto& t : threads) t.join();
  for (const SolveResult& r : results) {
    EXPECT_EQ(r.status, SolveStatus::Solved);
    EXPECT_EQ(r.pushes, alone.pushes);
  }
  std::atomic<bool> cancel{true};
  SolveResult stopped = solveLevel(*lv.pf, *lv.info, SolveLimits{}, &cancel);
  EXPECT_EQ(stopped.status, SolveStatus::GaveUp);
  EXPECT_TRUE(stopped.stats.cancelled);
}

// The compact form must keep everything that decides how a board goes on:
// a board rebuilt from it plays exactly like the original.
TEST(Solver, TheCanonicalFormPlaysLikeTheBoard) {
  Level lv({"...2...3...", "..1>>>.2...", "3.#.1..#H..", "##V########", "###########"});
  teleAddToList(lv.info->teleList, 0, 9, 9, 5);
  Sim a = Sim::fromField(*lv.pf, *lv.info);
  int checked = 0;
  for (int frame = 0; frame < 400 && !a.ended(); ++frame) {
    a.step();
    std::vector<uint8_t> bytes;
    if (frame % 7 || !solve::encodeBoard(*a.field(), bytes)) continue;  // not while bricks vanish
    ++checked;
    std::unique_ptr<playField> copy = solve::decodeBoard(bytes, *a.field(), a.field()->levelInfo);
    Sim b = Sim::fromField(*copy, *lv.info);
    Sim orig = a.clone();
    for (int i = 0; i < 60 && !orig.ended(); ++i) {
      orig.step();
      b.step();
      ASSERT_EQ(stateText(orig.field()), stateText(b.field())) << "frame " << frame << " + " << i;
    }
  }
  EXPECT_GT(checked, 10);
}

TEST(Metrics, CountsOpeningsDeadEndsAndNeededMechanics) {
  // Left of the lone brick is a pit it cannot leave: pushing it left loses.
  Level lv({"...1....1..", ".#.#.......", "###########"});
  LevelMetrics m = measureLevel(*lv.pf, *lv.info, SolveLimits{});
  EXPECT_EQ(m.status, SolveStatus::Solved);
  EXPECT_GT(m.par, 0);
  EXPECT_GE(m.losingFirstMoves, 1);
  EXPECT_GE(m.winningFirstMoves, 1);
  EXPECT_GT(m.deadStates, 0);
  EXPECT_LT(m.deadStates, m.states);
  EXPECT_EQ(m.mechanics, 0u);

  Level belt({"1..........", "##>>>>>>.1.", "###########"});
  LevelMetrics b = measureLevel(*belt.pf, *belt.info, SolveLimits{});
  EXPECT_EQ(b.mechanics, unsigned(MECH_ONEWAY));
  ASSERT_EQ(b.checks.size(), 1u);
  EXPECT_TRUE(b.checks[0].needed) << "par " << b.par << ", without " << b.checks[0].par;
}

}  // namespace
