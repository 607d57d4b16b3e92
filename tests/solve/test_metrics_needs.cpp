// SPDX-License-Identifier: GPL-3.0-or-later
// Whether each mechanic on a board is needed: by the par of the level
// without it, and, where the par cannot tell, by the mechanic it forces or
// the trap it sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solve/level_fixture.h"
#include "solve/metrics.h"

namespace {

using solvetest::Level;

// Returns the first check that measureLevel recorded for the mechanic by scanning m.checks in
// order, or null when there is none, which the caller turns into a failed assertion.
const MechanicCheck* checkOf(const LevelMetrics& m, unsigned mech) {
  for (const MechanicCheck& c : m.checks)
    if (c.mechanic == mech) return &c;
  return nullptr;
}

TEST(MechanicsNeeded, ThePieceThatShapesTheLevelCountsEvenWhenTheParDoesNot) {
  struct Want {
    unsigned mechanic;
    NeedReason reason;
    // The mechanic this one forces, or 0 when the reason is not Forces.
    unsigned forces;
  };
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Want> want;
  };
  const std::vector<Case> cases = {
      {"a magnet pins the twin on the shelf, so the lift must be ridden: walled, the twin walks down the "
       "shaft in as many pushes",
       {"....#......", "......2....", ".....#G####", "...........", "...........", "...2.......", "####V######",
        "###########"},
       {{MECH_LIFT, NeedReason::Unsolvable, 0}, {MECH_GLUE, NeedReason::Forces, MECH_LIFT}}},
      {"magnets pin the far pair, so a brick pushed off before the platform comes is lost: walled, the far "
       "pair walks to it",
       {"12.......21", "##......HGG", "###########"},
       {{MECH_PLATFORM, NeedReason::Unsolvable, 0}, {MECH_GLUE, NeedReason::Trap, 0}}},
      {"a magnet nothing ever stands on is only a wall", {"...........", "G.1.1......", "###########"},
       {{MECH_GLUE, NeedReason::None, 0}}},
      {"a belt no brick reaches is only a wall", {"1.1....>>..", "###########"}, {{MECH_ONEWAY, NeedReason::None, 0}}},
  };
  // Each board is measured with default limits and must be solved before its checks mean anything.
  for (const Case& c : cases) {
    Level lv(c.rows);
    LevelMetrics m = measureLevel(*lv.pf, *lv.info, SolveLimits{});
    ASSERT_EQ(m.status, SolveStatus::Solved) << c.what;
    // An equal count plus finding each wanted mechanic means no other mechanic was checked, as
    // long as the wanted mechanics are distinct.
    ASSERT_EQ(m.checks.size(), c.want.size()) << c.what;
    for (const Want& w : c.want) {
      const MechanicCheck* got = checkOf(m, w.mechanic);
      ASSERT_NE(got, nullptr) << c.what << ": " << mechanicName(w.mechanic);
      EXPECT_EQ(got->reason, w.reason) << c.what << ": " << mechanicName(w.mechanic) << " " << needText(*got);
      // needed must agree with reason: any reason other than None counts as needed.
      EXPECT_EQ(got->needed, w.reason != NeedReason::None) << c.what;
      EXPECT_EQ(got->forces, w.forces) << c.what << ": " << needText(*got);
      // The trapped list is filled exactly when the reason is Trap, and stays empty for every
      // other reason.
      EXPECT_EQ(got->trapped.empty(), w.reason != NeedReason::Trap) << c.what << ": " << needText(*got);
    }
  }
}

}  // namespace
