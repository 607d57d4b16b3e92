// SPDX-License-Identifier: GPL-3.0-or-later
// Where no thread can be spared, the search runs a slice at a time from the
// frame. However the work is cut, it must reach the same positions in the
// same order, stop at the same bound with the same figures, and give the
// same answer as a search run in one go.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/board.h"
#include "solve/metrics.h"
#include "solve/search.h"
#include "solve/solution.h"
#include "solve/solver.h"

namespace {

// A level file to compare on, and a short note of what it exercises; both go into the scoped trace
// text.
struct Level {
  const char* file;
  const char* shows;
};

// Each entry is searched in each of the three modes at each of the three slice sizes, so every
// level added costs nine sliced runs and three whole ones.
const Level levels[] = {
    {"packs/000_tavrick/levels/level5.tvl", "falls and a cascade"},
    {"packs/000_tavrick/levels/level14.tvl", "a platform, layers wider than a batch"},
    {"packs/000_tavrick/levels/level15.tvl", "a platform"},
    {"packs/000_tavrick/levels/level23.tvl", "teleports"},
    {"tests/fixtures/levelsolve/lift-glue.tvl", "a lift and glue"},
    {"packs/020_portals/levels/level11.tvl", "teleports onto glue"},
};

// A named configuration; the name goes into the trace so a failure says which mode diverged.
struct Mode {
  const char* name;
  solve::SearchConfig cfg;
};

// Builds the configurations afresh on each call; the second test picks modes()[1] by position, so
// the "all" mode must stay second.
std::vector<Mode> modes() {
  solve::SearchConfig line;  // the shortest line: stops at the first win, skips pushes after it
  solve::SearchConfig all;   // every position and transition, up to a bound on positions
  all.stopAtWin = false;
  all.keepEdges = true;
  all.limits.maxStates = 6000;
  solve::SearchConfig tight = all;  // stopped by its memory in the middle of a layer
  // The position bound is raised well past the "all" mode's so that the one-megabyte limit, not
  // the count, is what ends this mode.
  tight.limits.maxStates = 3000000;
  tight.limits.maxMegabytes = 1;
  return {{"line", line}, {"all", all}, {"memory", tight}};
}

// Compares in order: status, every figure, each position by index, each transition by index, then
// the winning transition. The ASSERTs in the loops return from this helper at the first mismatch,
// so one divergence reports once rather than for every later index.
void expectSame(const solve::Search& a, const solve::Search& b) {
  EXPECT_EQ(a.status(), b.status());
  const SolveStats &x = a.stats(), &y = b.stats();
  EXPECT_EQ(x.states, y.states);
  EXPECT_EQ(x.expanded, y.expanded);
  EXPECT_EQ(x.pruned, y.pruned);
  EXPECT_EQ(x.depth, y.depth);
  EXPECT_EQ(x.bytes, y.bytes);
  EXPECT_EQ(x.bound, y.bound);
  EXPECT_EQ(x.unsettled, y.unsettled);
  // Positions are matched by index, so the order of discovery must agree, not just the set
  // reached.
  ASSERT_EQ(a.nodes().size(), b.nodes().size());
  for (uint32_t n = 0; n < a.nodes().size(); ++n) {
    const solve::Node &p = a.nodes()[n], &q = b.nodes()[n];
    ASSERT_EQ(a.bytesOf(n), b.bytesOf(n)) << "position " << n;
    ASSERT_TRUE(p.parent == q.parent && p.depth == q.depth && p.dead == q.dead && p.kind == q.kind &&
                p.x == q.x && p.y == q.y && p.dir == q.dir)
        << "position " << n;
  }
  ASSERT_EQ(a.edges().size(), b.edges().size());
  for (std::size_t e = 0; e < a.edges().size(); ++e) {
    const solve::Edge &p = a.edges()[e], &q = b.edges()[e];
    ASSERT_TRUE(p.from == q.from && p.to == q.to && p.kind == q.kind && p.x == q.x && p.y == q.y && p.dir == q.dir)
        << "transition " << e;
  }
  // win() is read only for a solved search; its to field is not compared.
  if (a.status() == SolveStatus::Solved) {
    const solve::Edge &p = a.win(), &q = b.win();
    EXPECT_TRUE(p.from == q.from && p.kind == q.kind && p.x == q.x && p.y == q.y && p.dir == q.dir);
  }
}

TEST(SearchSlices, SlicedSearchesMatchOneRunPositionForPosition) {
  for (const Level& lv : levels) {
    Sim sim;
    std::string err;
    ASSERT_TRUE(sim.load(lv.file, err)) << err;
    const playField& pf = *sim.field();
    for (const Mode& mode : modes()) {
      // The reference: one run straight through with no cancel flag.
      solve::Search whole(pf, *pf.levelInfo, mode.cfg);
      whole.run(nullptr);
      ASSERT_TRUE(whole.finished());
      // A slice of 1 pauses as often as possible, 7 pauses at uneven points, and 500 pauses
      // seldom.
      for (long slice : {1L, 7L, 500L}) {
        SCOPED_TRACE(std::string(lv.file) + " (" + lv.shows + "), " + mode.name + ", slice " + std::to_string(slice));
        solve::Search sliced(pf, *pf.levelInfo, mode.cfg);
        // Counts every call, including the last, which returns true: three false returns and then
        // a true gives calls = 4.
        long calls = 1;
        while (!sliced.advance(nullptr, slice)) ++calls;
        EXPECT_TRUE(sliced.advance(nullptr, slice)) << "an ended search stays ended";
        // Each call does no more than its slice: a search of n positions takes many calls.
        if (slice == 1) {
          // With a slice of 1, a search that expands 40 positions needs at least 40 calls.
          EXPECT_GE(calls, sliced.stats().expanded);
        }
        expectSame(sliced, whole);
      }
    }
  }
}

TEST(SearchSlices, TwoThreadsReachTheSamePositionsAsOne) {
  // With every position kept the threads never change the order of the merge.
  Sim sim;
  std::string err;
  ASSERT_TRUE(sim.load("packs/000_tavrick/levels/level14.tvl", err)) << err;
  const playField& pf = *sim.field();
  // Copies the "all" mode so every position and transition is kept, then raises the bound so that
  // level14 expands past 4096 positions.
  solve::SearchConfig cfg = modes()[1].cfg;
  cfg.limits.maxStates = 20000;
  solve::Search one(pf, *pf.levelInfo, cfg);
  one.run(nullptr);
  // Only the thread count differs between the two runs.
  cfg.limits.threads = 2;
  solve::Search two(pf, *pf.levelInfo, cfg);
  two.run(nullptr);
  ASSERT_GT(one.stats().expanded, 4096) << "the level must fill more than one batch";
  expectSame(two, one);
}

TEST(SearchSlices, ACancelledSlicedSearchEndsAtOnce) {
  Sim sim;
  std::string err;
  ASSERT_TRUE(sim.load("packs/000_tavrick/levels/level15.tvl", err)) << err;
  solve::Search s(*sim.field(), *sim.field()->levelInfo, solve::SearchConfig{});
  std::atomic<bool> cancel{false};
  // The first slice must leave the search unfinished; otherwise the cancel below would test
  // nothing.
  ASSERT_FALSE(s.advance(&cancel, 3));
  // Set between calls, so the next advance must end at once, give up and record the cancel in its
  // figures.
  cancel = true;
  ASSERT_TRUE(s.advance(&cancel, 3));
  EXPECT_EQ(s.status(), SolveStatus::GaveUp);
  EXPECT_TRUE(s.stats().cancelled);
}

TEST(SearchSlices, SlicedSolvesAndMeasuresGiveTheSameAnswers) {
  const char* files[] = {"packs/000_tavrick/levels/level12.tvl", "packs/010_machines/levels/level13.tvl",
                         "packs/020_portals/levels/level3.tvl"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    Sim sim;
    std::string err;
    ASSERT_TRUE(sim.load(file, err)) << err;
    const playField& pf = *sim.field();
    // The one-go answers from solveLevel and measureLevel are the reference for the task forms,
    // which are driven three and five units per call.
    const SolveResult whole = solveLevel(pf, *pf.levelInfo, SolveLimits{});
    SolveTask task(pf, *pf.levelInfo, SolveLimits{});
    // The loop body is empty: advance does the work and returns true once the result is ready.
    while (!task.advance(nullptr, 3)) {
    }
    const SolveResult& r = task.result();
    EXPECT_EQ(r.status, whole.status);
    EXPECT_EQ(r.message, whole.message);
    EXPECT_EQ(r.pushes, whole.pushes);
    EXPECT_EQ(r.frames, whole.frames);
    // Moves are compared through their written text, one per line, so any difference in order or
    // content shows up as a single string mismatch.
    std::string a, b;
    for (const Move& m : r.written) a += formatMove(m) + "\n";
    for (const Move& m : whole.written) b += formatMove(m) + "\n";
    EXPECT_EQ(a, b);

    const LevelMetrics wm = measureLevel(pf, *pf.levelInfo, SolveLimits{});
    MeasureTask measure(pf, *pf.levelInfo, SolveLimits{});
    while (!measure.advance(nullptr, 5)) {
    }
    const LevelMetrics& m = measure.metrics();
    EXPECT_EQ(m.status, wm.status);
    EXPECT_EQ(m.par, wm.par);
    EXPECT_EQ(m.firstMoves, wm.firstMoves);
    EXPECT_EQ(m.winningFirstMoves, wm.winningFirstMoves);
    EXPECT_EQ(m.losingFirstMoves, wm.losingFirstMoves);
    EXPECT_EQ(m.states, wm.states);
    EXPECT_EQ(m.deadStates, wm.deadStates);
    EXPECT_EQ(m.runs, wm.runs);
    EXPECT_EQ(m.choices, wm.choices);
    // needed() is derived from the other figures, so it is checked as well as its inputs.
    EXPECT_EQ(m.needed(), wm.needed());
    ASSERT_EQ(m.checks.size(), wm.checks.size());
    // Checks are matched by index, so both must list them in the same order.
    for (std::size_t i = 0; i < m.checks.size(); ++i) {
      EXPECT_EQ(m.checks[i].status, wm.checks[i].status);
      EXPECT_EQ(m.checks[i].par, wm.checks[i].par);
    }
    // Of the embedded solution only the message is compared.
    EXPECT_EQ(m.solution.message, wm.solution.message);
  }
}

}  // namespace
