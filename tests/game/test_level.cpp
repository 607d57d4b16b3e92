// SPDX-License-Identifier: GPL-3.0-or-later
// A level in play as a value, without SDL: its phases, score, clock, time
// bonus and restart question; the tics a stuttering frame rate runs; and
// copies that carry on exactly as the original.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/level.h"
#include "game/tics.h"
#include "solve/solution.h"
#include "support/board_fixture.h"

namespace {

using game::Event;
using game::EventKind;
using game::Intent;
using game::Level;
using game::Phase;

Level drawnLevel(const std::vector<std::string>& rows, int seconds, int number = 0) {
  playField pf;
  fixture::fill(pf, rows);
  std::shared_ptr<levelInfo_t> info(new levelInfo_t(), LevelInfoDeleter());
  info->seconds = seconds;
  return game::makeLevel(std::move(pf), std::move(info), number);
}

// What the player does for a number of tics.
struct Act {
  int tics;
  Intent in;
};

Intent idle() { return Intent{}; }
Intent skipCountdown() {
  Intent in;
  in.menu = true;
  return in;
}
Intent press(bool Intent::*dir) {
  Intent in;
  in.*dir = true;
  in.pressedNow = true;
  in.directionHeld = true;
  return in;
}
Intent holding() {
  Intent in;
  in.hold = true;
  return in;
}
Intent pushing(bool Intent::*dir) {
  Intent in = press(dir);
  in.hold = true;
  return in;
}
Intent restart() {
  Intent in;
  in.restart = true;
  return in;
}
Intent hintArrives() {
  Intent in;
  in.hintArrived = true;
  return in;
}

std::vector<Event> run(Level& l, const std::vector<Act>& script) {
  std::vector<Event> all;
  for (const Act& a : script)
    for (int i = 0; i < a.tics; ++i) {
      std::vector<Event> ev = game::step(l, a.in);
      all.insert(all.end(), ev.begin(), ev.end());
    }
  return all;
}

int count(const std::vector<Event>& ev, EventKind k) {
  int n = 0;
  for (const Event& e : ev) n += e.kind == k;
  return n;
}

// Down five cells from the cursor's start (5, 5): onto the bottom row.
std::vector<Act> toBottomRow() { return {{1, skipCountdown()}, {5, press(&Intent::down)}}; }

struct LevelCase {
  const char* name;
  std::vector<std::string> rows;
  int seconds;
  int number;
  std::vector<Act> script;
  Phase phase;
  int score;
  int clockMs;
  int moves = 0;
  int combos = 0;
  bool restartAsked = false;
};

class LevelTable : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTable, PhaseScoreAndClock) {
  const LevelCase& c = GetParam();
  Level l = drawnLevel(c.rows, c.seconds, c.number);
  run(l, c.script);
  EXPECT_EQ(l.phase, c.phase);
  EXPECT_EQ(l.score, c.score);
  EXPECT_EQ(l.clockMs, c.clockMs);
  EXPECT_EQ(l.moves, c.moves);
  EXPECT_EQ(l.combos, c.combos);
  EXPECT_EQ(l.restartAsked, c.restartAsked);
}

// A touching pair is marked in the first tic of play and goes 25 tics later.
const LevelCase levelCases[] = {
    {"CountdownRunsItsThreeSecondsAndAHalf", {"1.1"}, 30, 0, {{149, idle()}}, Phase::Countdown, 0, 30000},
    {"PlayStartsAfterTheCountdown", {"1.1"}, 30, 0, {{150, idle()}}, Phase::Playing, 0, 30000},
    {"HoldingBSkipsToGo", {"1.1"}, 30, 0, {{1, holding()}, {24, idle()}}, Phase::Countdown, 0, 30000},
    {"GoLastsHalfASecond", {"1.1"}, 30, 0, {{1, holding()}, {25, idle()}}, Phase::Playing, 0, 30000},
    {"TheClockRunsATicAtATime", {"1.1"}, 30, 0, {{1, skipCountdown()}, {10, idle()}}, Phase::Playing, 0,
     29800},
    {"APairScores44", {"11"}, 30, 0, {{1, skipCountdown()}, {26, idle()}}, Phase::Playing, 44, 29480},
    {"ScoresGrowWithTheLevelNumber", {"11"}, 30, 2, {{1, skipCountdown()}, {26, idle()}}, Phase::Playing,
     132, 29480},
    {"ThreeAtOnceAreACombo", {"111", "###"}, 30, 0, {{1, skipCountdown()}, {26, idle()}}, Phase::Playing,
     9 * 11, 29480, 0, 1},
    {"TheBonusCountsASecondPerTic", {"11"}, 3, 0, {{1, skipCountdown()}, {29, idle()}}, Phase::Won, 47, 0},
    {"HoldingBCountsTheBonusAtOnce", {"11"}, 30, 0, {{1, skipCountdown()}, {26, idle()}, {1, holding()}},
     Phase::Won, 74, 0},
    {"TheClockRunsOut", {"1.1"}, 1, 0, {{1, skipCountdown()}, {50, idle()}}, Phase::OutOfTime, 0, 0},
    {"ASingleBrickOfAKindIsUnsolvable", {"12"}, 30, 0, {{1, skipCountdown()}, {1, idle()}},
     Phase::Unsolvable, 0, 30000},
    {"AIsAskedOnce", {"1.1"}, 30, 0, {{1, skipCountdown()}, {1, restart()}}, Phase::Playing, 0, 29980, 0, 0,
     true},
    {"ADirectionDropsTheQuestion", {"1.1"}, 30, 0,
     {{1, skipCountdown()}, {1, restart()}, {1, press(&Intent::left)}}, Phase::Playing, 0, 29960},
    {"ASecondARestartsAndKeepsTheClock", {"11", "23", "32"}, 30, 0,
     {{1, skipCountdown()}, {26, idle()}, {1, restart()}, {1, restart()}}, Phase::Countdown, 0, 29460},
    {"AHintCostsTenSeconds", {"1.1"}, 30, 0, {{1, skipCountdown()}, {1, hintArrives()}}, Phase::Playing, 0,
     19980},
    {"AHintNeverTakesTheLastSecond", {"1.1"}, 5, 0, {{1, skipCountdown()}, {1, hintArrives()}},
     Phase::Playing, 0, 980},
    {"APushCounts", {"1....1"}, 30, 0,
     [] {
       std::vector<Act> s = toBottomRow();
       s.push_back({1, pushing(&Intent::left)});
       return s;
     }(),
     Phase::Playing, 0, 29880, 1},
    {"APushIntoAWallDoesNotCount", {"1...#1"}, 30, 0,
     [] {
       std::vector<Act> s = toBottomRow();
       s.push_back({1, pushing(&Intent::left)});
       return s;
     }(),
     Phase::Playing, 0, 29880, 0},
};

INSTANTIATE_TEST_SUITE_P(Level, LevelTable, ::testing::ValuesIn(levelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelEvents, ARefusedPushIsReportedOnlyWhenPressed) {
  Level l = drawnLevel({"1...#1"}, 30);
  run(l, toBottomRow());
  EXPECT_EQ(count(run(l, {{1, pushing(&Intent::left)}}), EventKind::PushRefused), 1);
  Intent held = holding();
  held.left = true;  // held on and repeating, not pressed again
  held.directionHeld = true;
  EXPECT_EQ(count(run(l, {{3, held}}), EventKind::PushRefused), 0);
}

TEST(LevelEvents, AHintRequestCarriesTheBoardAsItIsThen) {
  Level l = drawnLevel({"1....1"}, 30);
  run(l, toBottomRow());
  Intent in = pushing(&Intent::left);
  in.hint = true;
  std::vector<Event> ev = game::step(l, in);
  ASSERT_EQ(count(ev, EventKind::HintRequested), 1);
  for (const Event& e : ev)
    if (e.kind == EventKind::HintRequested) {
      ASSERT_TRUE(e.board);
      EXPECT_FALSE(e.board->listener);
      // The push has started on the copy too: the brick is in flight.
      EXPECT_EQ(listSize(e.board->movingList), 1);
    }
}

TEST(LevelEvents, ALostLevelGoesOnWithBOnlyOnceThePromptShows) {
  Level l = drawnLevel({"12"}, 30);
  run(l, {{1, skipCountdown()}, {1, idle()}});
  ASSERT_EQ(l.phase, Phase::Unsolvable);
  Intent b;
  b.confirm = true;
  EXPECT_EQ(count(run(l, {{game::LOST_UNSOLVABLE_TICS - game::LOST_PROMPT_TICS, b}}),
                  EventKind::LostAcknowledged),
            0);
  EXPECT_EQ(count(run(l, {{1, b}}), EventKind::LostAcknowledged), 1);
  EXPECT_TRUE(l.over);
  EXPECT_TRUE(game::step(l, b).empty()) << "an ended level stands still";
}

// A board where much happens at once: a pair on a horizontal mover, a
// tower that falls, a vertical mover lifting a brick.
const std::vector<std::string> busyBoard = {
    "3..4.......",  //
    "#..#.....5.",  //
    "...#.....V.",  //
    "..11.....#5",  //
    "..H.....4##",  //
    "##.####3###",
};

std::vector<std::string> tracePerTic(Level l, int tics) {
  std::vector<std::string> out;
  for (int i = 0; i < tics; ++i) {
    game::step(l, Intent{});
    out.push_back(stateText(&l.board));
  }
  return out;
}

TEST(LevelTics, AStutteringClockGivesTheBoardsOfASteadyOne) {
  Level steady = drawnLevel(busyBoard, 60);
  game::step(steady, skipCountdown());
  Level stutter = steady;
  const std::vector<std::string> want = tracePerTic(steady, 400);

  TicSchedule schedule;
  const int frames[] = {20, 60, 20, 100, 7, 13, 35, 250, 19, 21, 40};
  int done = 0;
  for (int f = 0; done < 380; f = (f + 1) % 11) {
    const int tics = schedule.advance(frames[f]);
    for (int i = 0; i < tics; ++i) game::step(stutter, Intent{});
    done += tics;
    ASSERT_EQ(stateText(&stutter.board), want[done - 1]) << "after tic " << done;
  }
}

TEST(LevelTics, AFrameRunsTheWholeTicsItHolds) {
  struct Case {
    std::vector<int> frames;
    std::vector<int> tics;
  } cases[] = {
      {{20, 20, 20}, {1, 1, 1}},
      {{20, 60, 20, 100}, {1, 3, 1, 5}},
      {{10, 10, 5, 35}, {0, 1, 0, 2}},
      {{100, 10, 10}, {5, 0, 1}},      // a stall runs five tics and starts afresh
      {{15, 5000, 15, 5}, {0, 5, 0, 1}},
  };
  for (const Case& c : cases) {
    TicSchedule s;
    std::vector<int> got;
    for (int ms : c.frames) got.push_back(s.advance(ms));
    EXPECT_EQ(got, c.tics);
  }
}

// Runs a copy taken when ready() first holds beside the original, tic by tic.
void expectCopyContinues(Level l, bool (*ready)(const Level&), int tics) {
  int guard = 0;
  while (!ready(l)) {
    ASSERT_LT(++guard, 1000) << "never ready";
    game::step(l, Intent{});
  }
  Level copy = l;
  for (int i = 0; i < tics; ++i) {
    game::step(l, Intent{});
    game::step(copy, Intent{});
    ASSERT_EQ(stateText(&copy.board), stateText(&l.board)) << "tic " << i;
    ASSERT_EQ(copy.score, l.score);
    ASSERT_EQ(copy.clockMs, l.clockMs);
    ASSERT_EQ(copy.phase, l.phase);
  }
}

TEST(LevelCopy, ACopyMidVanishGoesOnAsTheOriginal) {
  Level l = drawnLevel({"11..22", "33..44"}, 30);
  game::step(l, skipCountdown());
  expectCopyContinues(
      l, [](const Level& v) { return v.board.removeList->next && listData<brickType>(v.board.removeList->next)->tl == 12; },
      40);
}

TEST(LevelCopy, ACopyMidRideGoesOnAsTheOriginal) {
  Level l = drawnLevel({"5........5", "1.........", "H.........", "#.....1..."}, 30);
  game::step(l, skipCountdown());
  // The brick on the mover is carried halfway across a cell.
  expectCopyContinues(
      l,
      [](const Level& v) {
        for (listItem* it = v.board.movingList->next; it; it = it->next) {
          const brickType* b = listData<brickType>(it);
          if (b->type == 1 && b->pxx % CELL_SIZE == CELL_SIZE / 2) return true;
        }
        return false;
      },
      300);
}

TEST(LevelCopy, ACopyIsIndependentOfItsOriginal) {
  Level l = drawnLevel({"1....1"}, 30);
  run(l, toBottomRow());
  Level before = l;
  run(l, {{1, pushing(&Intent::left)}, {40, holding()}});
  EXPECT_EQ(l.moves, 1);
  EXPECT_EQ(before.moves, 0);
  EXPECT_NE(stateText(&l.board), stateText(&before.board));
  EXPECT_EQ(fixture::pictureOf(before.board, 1), "1....1");
  // The copy still plays: the same push from it does the same.
  run(before, {{1, pushing(&Intent::left)}, {40, holding()}});
  EXPECT_EQ(stateText(&l.board), stateText(&before.board));
}

TEST(LevelRestart, TheFirstPositionComesBackWithItsCountdown) {
  Level l = drawnLevel({"1....1"}, 30);
  const std::string start = stateText(&l.board);
  run(l, toBottomRow());
  run(l, {{1, pushing(&Intent::left)}, {40, holding()}, {1, restart()}});
  ASSERT_TRUE(l.restartAsked);
  std::vector<Event> ev = run(l, {{1, restart()}});
  EXPECT_EQ(count(ev, EventKind::Restarted), 1);
  EXPECT_EQ(stateText(&l.board), start);
  EXPECT_EQ(l.phase, Phase::Countdown);
  EXPECT_EQ(l.moves, 0);
  EXPECT_EQ(l.cursor.dx, 5);
  EXPECT_EQ(l.cursor.dy, 5);
}

}  // namespace
