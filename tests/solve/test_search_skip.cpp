// SPDX-License-Identifier: GPL-3.0-or-later
// The search takes frames that only carry things along in one go. Whatever
// it skips, it must reach the very positions, by the very transitions, that
// running every frame reaches: levels with each mechanic are searched both
// ways and compared position by position. Walled-in movers' turning is
// merged away; the answers must stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "solve/level_fixture.h"
#include "solve/search.h"
#include "solve/solution.h"

namespace {

struct Case {
  const char* level;
  const char* shows;
};

const Case cases[] = {
    {"packs/000_tavrick/levels/level5.tvl", "falls and pairs vanishing in a cascade"},
    {"packs/000_tavrick/levels/level10.tvl", "a one-way belt"},
    {"packs/000_tavrick/levels/level12.tvl", "a lift"},
    {"packs/000_tavrick/levels/level15.tvl", "a platform"},
    {"packs/000_tavrick/levels/level18.tvl", "glue"},
    {"packs/000_tavrick/levels/level23.tvl", "teleports"},
    {"tests/fixtures/levelsolve/lift-glue.tvl", "a lift and glue"},
    {"packs/010_machines/levels/level13.tvl", "belts and a platform"},
    {"packs/020_portals/levels/level11.tvl", "teleports onto glue"},
};

solve::SearchConfig everything(bool skip) {
  solve::SearchConfig cfg;
  cfg.stopAtWin = false;
  cfg.keepEdges = true;
  cfg.skipQuiet = skip;
  // The first positions in breadth-first order: the same prefix both ways.
  cfg.limits.maxStates = 4000;
  return cfg;
}

TEST(SearchSkip, SkippingQuietFramesReachesTheSamePositions) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + ": " + c.shows);
    Sim sim;
    std::string err;
    ASSERT_TRUE(sim.load(c.level, err)) << err;
    solve::Search fast(*sim.field(), *sim.field()->levelInfo, everything(true));
    solve::Search slow(*sim.field(), *sim.field()->levelInfo, everything(false));
    const SolveStatus a = fast.run(nullptr), b = slow.run(nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(fast.stats().unsettled, slow.stats().unsettled);
    ASSERT_EQ(fast.nodes().size(), slow.nodes().size());
    ASSERT_GT(fast.nodes().size(), 5u);
    for (uint32_t n = 0; n < fast.nodes().size(); ++n) {
      const solve::Node &x = fast.nodes()[n], &y = slow.nodes()[n];
      ASSERT_EQ(fast.bytesOf(n), slow.bytesOf(n)) << "position " << n;
      ASSERT_EQ(x.parent, y.parent) << "position " << n;
      ASSERT_EQ(x.depth, y.depth) << "position " << n;
      ASSERT_EQ(x.dead, y.dead) << "position " << n;
    }
    ASSERT_EQ(fast.edges().size(), slow.edges().size());
    for (std::size_t e = 0; e < fast.edges().size(); ++e) {
      const solve::Edge &x = fast.edges()[e], &y = slow.edges()[e];
      ASSERT_TRUE(x.from == y.from && x.to == y.to && x.kind == y.kind && x.x == y.x && x.y == y.y && x.dir == y.dir)
          << "transition " << e;
    }
  }
}

}  // namespace

namespace {

// A mover walled in where it stands turns back and forth for ever and
// touches nothing else: positions that differ only in its turning are
// stored as one. The answer must not change, and nothing else may merge.
struct StuckCase {
  const char* shows;
  std::vector<std::string> rows;
  bool merges;  // whether there is a walled-in mover to merge on
};

TEST(SearchStuck, AWalledInMoversTurningIsOnePosition) {
  const StuckCase cases[] = {
      {"a lift with no shaft beside the pairs", {"#..........", "V.1.2..2.1.", "###########"}, true},
      {"a platform with no room, carrying a brick", {".1.....1...", "#H#........", "###########"}, true},
      {"a walled-in lift beside a platform that ferries",
       {"#..........", "V.1.......1", "###H....###", "...........", "###########"},
       true},
      {"a lift with room for one cell", {"#..........", "...........", "V.1.2..2.1.", "###########"}, false},
  };
  for (const StuckCase& c : cases) {
    SCOPED_TRACE(c.shows);
    solvetest::Level lv(c.rows);
    SolveResult a = lv.solve();
    solve::SearchConfig apart;
    apart.calmStuck = false;
    solve::Search b(*lv.pf, *lv.info, apart);
    ASSERT_EQ(b.run(nullptr), SolveStatus::Solved);
    ASSERT_EQ(a.status, SolveStatus::Solved) << a.message;
    std::vector<SolvePush> line;
    int waits = 0;
    for (const solve::Edge& e : b.winningLine()) {
      if (e.kind == solve::EdgeKind::Wait) {
        ++waits;
        continue;
      }
      line.push_back(SolvePush{e.x, e.y, e.dir, waits});
      waits = 0;
    }
    EXPECT_EQ(a.pushes, line);

    if (c.merges) {
      EXPECT_LT(a.stats.states, b.stats().states);
    } else {
      EXPECT_EQ(a.stats.states, b.stats().states);
    }
    Sim sim = Sim::fromField(*lv.pf, *lv.info);
    EXPECT_TRUE(checkMoves(sim, a.written).won) << writtenSolutionText(a);

  }
}

}  // namespace
