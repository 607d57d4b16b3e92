// Runs, choices and the time limit suggested from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solve/level_fixture.h"
#include "solve/metrics.h"

namespace {

using solvetest::Level;

TEST(Runs, CountOneBrickGoingOneWayOnce) {
  struct Case {
    const char* what;
    std::vector<SolvePush> line;
    int runs;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, 0},
      {"a walk of three", {{1, 9, 1, 0}, {2, 9, 1, 0}, {3, 9, 1, 0}}, 1},
      {"there and back", {{1, 9, 1, 0}, {2, 9, -1, 0}}, 2},
      {"two bricks side by side", {{1, 9, 1, 0}, {4, 9, 1, 0}}, 2},
      {"a brick that fell on the way", {{2, 5, 1, 0}, {3, 8, 1, 0}}, 1},
      {"a brick above, not the one pushed", {{2, 5, 1, 0}, {3, 4, 1, 0}}, 2},
      {"a wait for a mover in between", {{2, 5, 1, 0}, {3, 5, 1, 1}}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(countRuns(c.line), c.runs) << c.what;
}

TEST(Runs, ChoicesAreWhereAWrongPushLoses) {
  // A walk on an open floor loses nowhere; beside a pit, pushing the lone
  // brick the wrong way loses.
  Level walk({"1...1......", "###########"});
  LevelMetrics w = measureLevel(*walk.pf, *walk.info, SolveLimits{});
  EXPECT_EQ(w.par, 3);
  EXPECT_EQ(w.runs, 1);
  EXPECT_EQ(w.choices, 0);
  Level pit({"...1....1..", ".#.#.......", "###########"});
  LevelMetrics p = measureLevel(*pit.pf, *pit.info, SolveLimits{});
  EXPECT_GE(p.choices, 1);
  EXPECT_LE(p.choices, p.par);
}

// The scripted recordings are the fastest the game allows: a suggested limit
// must leave a person well over that. Figures from the packs' report.
TEST(SuggestedTime, LeavesAPersonThreeTimesTheRecordedScript) {
  struct Case {
    const char* level;
    int par, runs, choices;
    double recorded;  // seconds the button script takes
  };
  const std::vector<Case> cases = {
      {"First Steps", 1, 1, 0, 0.8},  {"Drop In", 4, 2, 0, 2.1},     {"Which First", 5, 4, 5, 2.8},
      {"In the Way", 6, 3, 3, 3.0},   {"Odd One Out", 6, 3, 6, 2.4}, {"Conveyor", 4, 3, 2, 2.7},
      {"Up and Over", 5, 2, 1, 3.7},  {"Going Up", 6, 4, 3, 7.5},
  };
  for (const Case& c : cases) {
    const int s = suggestedTimeLimit(c.par, c.runs, c.choices);
    EXPECT_GE(s, 3 * c.recorded) << c.level;
    EXPECT_GE(s, 30) << c.level;
    EXPECT_EQ(s % 5, 0) << c.level;
  }
  // The formula as written down: 12 + 4 a run + 1 a push inside one + 3 a choice.
  EXPECT_EQ(suggestedTimeLimit(9, 5, 4), 50);
  EXPECT_EQ(suggestedTimeLimit(12, 6, 6), 60);
  EXPECT_EQ(suggestedTimeLimit(-1, 0, 0), 0);
}

}  // namespace
