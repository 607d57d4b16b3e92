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

// Builds a level from text rows with a fresh info record in which only the time limit is set. The
// number scales the score: in the table a pair scores 44 at number 0 and 132 at number 2.
Level drawnLevel(const std::vector<std::string>& rows, int seconds, int number = 0) {
  playField pf;
  fixture::fill(pf, rows);
  std::shared_ptr<levelInfo_t> info(new levelInfo_t(), LevelInfoDeleter());
  info->seconds = seconds;
  return game::makeLevel(std::move(pf), std::move(info), number);
}

// What the player does for a number of tics.
struct Act {
  // How many consecutive tics the same intent is fed to game::step.
  int tics;
  Intent in;
};

// No flag set: the level runs on by itself.
Intent idle() { return Intent{}; }
// In the table one tic of this leaves the countdown for play at once, and that tic costs no clock:
// after it, ten idle tics take 30000 down to 29800, so a tic is 20 ms.
Intent skipCountdown() {
  Intent in;
  in.menu = true;
  return in;
}
// A fresh press: the direction, chosen by member pointer, together with pressedNow and
// directionHeld. The refused-push test shows that pressedNow is what tells a press from a held,
// repeating direction.
Intent press(bool Intent::*dir) {
  Intent in;
  in.*dir = true;
  in.pressedNow = true;
  in.directionHeld = true;
  return in;
}
// The hold flag alone. In the countdown it skips to the half-second go, during the bonus it counts
// the rest at once, and after a push it keeps the brick going.
Intent holding() {
  Intent in;
  in.hold = true;
  return in;
}
// A press with hold added, which pushes the brick under the cursor in that direction.
Intent pushing(bool Intent::*dir) {
  Intent in = press(dir);
  in.hold = true;
  return in;
}
// Within play the first restart only sets restartAsked; a second one restarts the level.
Intent restart() {
  Intent in;
  in.restart = true;
  return in;
}
// A hint's answer arriving. In timed play it is charged to the clock: 30000 goes to 19980, ten
// seconds plus the tic.
Intent hintArrives() {
  Intent in;
  in.hintArrived = true;
  return in;
}

// Feeds each act's intent for its tic count, in script order, and gathers every event in the order
// the steps gave them.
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

// One row of the table: a board, a time limit, a level number and a script, with the phase, score,
// clock and counters expected afterwards. Moves, combos and restartAsked default, so most rows
// leave them out.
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

// Builds the case's level, plays its script, then checks all six expected values, so a row also
// pins the counters it leaves at their defaults.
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
    {"TheFirstRestartFillsTheClockAgain", {"11", "23", "32"}, 30, 0,
     {{1, skipCountdown()}, {26, idle()}, {1, restart()}, {1, restart()}}, Phase::Countdown, 0, 30000},
    {"TheNextRestartKeepsWhatIsLeft", {"11", "23", "32"}, 30, 0,
     {{1, skipCountdown()}, {26, idle()}, {2, restart()}, {1, skipCountdown()}, {10, idle()}, {2, restart()}},
     Phase::Countdown, 0, 30000 - 11 * 20},
    {"AHintCostsTenSeconds", {"1.1"}, 30, 0, {{1, skipCountdown()}, {1, hintArrives()}}, Phase::Playing, 0,
     19980},
    {"AHintNeverTakesTheLastSecond", {"1.1"}, 5, 0, {{1, skipCountdown()}, {1, hintArrives()}},
     Phase::Playing, 0, 980},
    {"APushCounts", {"1....1"}, 30, 0,
     [] {
       // Brings the cursor onto the bottom row, then pushes left for one tic. The clock reads
       // 29880 because the skip tic is free and the five downs and the push are six tics of 20 ms.
       // The open row lets the brick move, so moves is 1.
       std::vector<Act> s = toBottomRow();
       s.push_back({1, pushing(&Intent::left)});
       return s;
     }(),
     Phase::Playing, 0, 29880, 1},
    {"APushIntoAWallDoesNotCount", {"1...#1"}, 30, 0,
     [] {
       // The same script, but the wall next to the brick stops it, so the push never counts and
       // moves stays 0, while the clock still runs its six tics.
       std::vector<Act> s = toBottomRow();
       s.push_back({1, pushing(&Intent::left)});
       return s;
     }(),
     Phase::Playing, 0, 29880, 0},
};

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Level, LevelTable, ::testing::ValuesIn(levelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A push against the wall is refused, and the refusal is reported for the pressed tic only.
TEST(LevelEvents, ARefusedPushIsReportedOnlyWhenPressed) {
  Level l = drawnLevel({"1...#1"}, 30);
  run(l, toBottomRow());
  EXPECT_EQ(count(run(l, {{1, pushing(&Intent::left)}}), EventKind::PushRefused), 1);
  // The hold flag plus the held direction, without pressedNow, is a repeat rather than a new
  // press, so three such tics report nothing.
  Intent held = holding();
  held.left = true;  // held on and repeating, not pressed again
  held.directionHeld = true;
  EXPECT_EQ(count(run(l, {{3, held}}), EventKind::PushRefused), 0);
}

// The hint is asked in the same tic as a push. The copy in the event is taken after the push has
// started, with no listener attached.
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

// A 1 and a 2 each stand alone, so one tic of play already finds the board unsolvable.
TEST(LevelEvents, ALostLevelGoesOnWithBOnlyOnceThePromptShows) {
  Level l = drawnLevel({"12"}, 30);
  run(l, {{1, skipCountdown()}, {1, idle()}});
  ASSERT_EQ(l.phase, Phase::Unsolvable);
  Intent b;
  b.confirm = true;
  // B is ignored for every tic until the prompt shows, LOST_UNSOLVABLE_TICS minus LOST_PROMPT_TICS
  // of them. The next B ends the level, and after that step returns no events at all.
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

// Takes the level by value, so the caller's level is left where it was; records the board text
// after each of the idle tics.
std::vector<std::string> tracePerTic(Level l, int tics) {
  std::vector<std::string> out;
  for (int i = 0; i < tics; ++i) {
    game::step(l, Intent{});
    out.push_back(stateText(&l.board));
  }
  return out;
}

// Both levels start from the same moment, just after the countdown skip. The steady one is stepped
// once per tic; the other is stepped as many tics as the schedule grants for each frame length in
// turn, and after every frame its board must equal the steady board at the same tic count.
TEST(LevelTics, AStutteringClockGivesTheBoardsOfASteadyOne) {
  Level steady = drawnLevel(busyBoard, 60);
  game::step(steady, skipCountdown());
  Level stutter = steady;
  const std::vector<std::string> want = tracePerTic(steady, 400);

  TicSchedule schedule;
  const int frames[] = {20, 60, 20, 100, 7, 13, 35, 250, 19, 21, 40};
  int done = 0;
  // A frame yields at most five tics, so stopping below 380 keeps done within the 400 recorded
  // boards.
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
  // The schedule carries leftover milliseconds over in 20 ms tics. For example 10, 10, 5, 35 gives
  // 0, then 20 for 1, then 5 for 0, then 40 for 2. A stall like 5000 runs only five tics and drops
  // the rest, so the following 15 gives 0 and 15 plus 5 gives 1.
  for (const Case& c : cases) {
    TicSchedule s;
    std::vector<int> got;
    for (int ms : c.frames) got.push_back(s.advance(ms));
    EXPECT_EQ(got, c.tics);
  }
}

// Runs a copy taken when ready() first holds beside the original, tic by tic.
void expectCopyContinues(Level l, bool (*ready)(const Level&), int tics) {
  // The copy is taken at the first tic where ready holds, giving up after 1000 tics. From then on
  // both get the same idle tics and must agree on board, score, clock and phase at every one.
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

// The copy is taken while the first vanishing brick has 12 tics left of its 25.
TEST(LevelCopy, ACopyMidVanishGoesOnAsTheOriginal) {
  Level l = drawnLevel({"11..22", "33..44"}, 30);
  game::step(l, skipCountdown());
  expectCopyContinues(
      l, [](const Level& v) { return v.board.removeList->next && listData<brickType>(v.board.removeList->next)->tl == 12; },
      40);
}

// The mover in the bottom row carries the kind-1 brick. The copy is taken at the tic when that
// brick stands exactly half a cell off its cell in x, then both run 300 tics.
TEST(LevelCopy, ACopyMidRideGoesOnAsTheOriginal) {
  Level l = drawnLevel({"5........5", "1.........", "H.........", "#.....1..."}, 30);
  game::step(l, skipCountdown());
  // The brick on the mover is carried halfway across a cell.
  expectCopyContinues(
      l,
      [](const Level& v) {
        // Walks the moving list from the first entry after the list head.
        for (listItem* it = v.board.movingList->next; it; it = it->next) {
          const brickType* b = listData<brickType>(it);
          if (b->type == 1 && b->pxx % CELL_SIZE == CELL_SIZE / 2) return true;
        }
        return false;
      },
      300);
}

// The copy is made before the push and kept.
TEST(LevelCopy, ACopyIsIndependentOfItsOriginal) {
  Level l = drawnLevel({"1....1"}, 30);
  run(l, toBottomRow());
  // Pushing and holding the original must leave this copy's moves and board untouched.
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

// Captures the board before the countdown is left, to compare with what the restart brings back.
TEST(LevelRestart, TheFirstPositionComesBackWithItsCountdown) {
  Level l = drawnLevel({"1....1"}, 30);
  const std::string start = stateText(&l.board);
  run(l, toBottomRow());
  run(l, {{1, pushing(&Intent::left)}, {40, holding()}, {1, restart()}});
  // The first restart, at the end of the script, only asks; the next one does the restart.
  ASSERT_TRUE(l.restartAsked);
  std::vector<Event> ev = run(l, {{1, restart()}});
  EXPECT_EQ(count(ev, EventKind::Restarted), 1);
  EXPECT_EQ(stateText(&l.board), start);
  EXPECT_EQ(l.phase, Phase::Countdown);
  EXPECT_EQ(l.moves, 0);
  // The cursor is back on its start cell (5, 5) too.
  EXPECT_EQ(l.cursor.dx, 5);
  EXPECT_EQ(l.cursor.dy, 5);
}

}  // namespace

namespace {

// Asks to take back the last push.
Intent undoKey() {
  Intent in;
  in.undo = true;
  return in;
}

// Pushes taken back one by one, each to the position just before it.
TEST(LevelUndo, EachUndoTakesBackOnePushToTheMomentBeforeIt) {
  // Each case plays its pushes from the same start, then takes them all back one by one.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int pushes;  // left pushes from the bottom row's cell 5, with rest between
  } cases[] = {
      {"one push", {"..1..1...1"}, 1},
      {"several pushes", {"1....1....1"}, 3},
      {"a push whose pair has vanished", {"...1.1.2.2"}, 1},
  };
  // Before every push the bottom row and the score are recorded. After the push, 40 held tics and
  // one idle tic let it finish, including any pair it causes to vanish.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level l = drawnLevel(c.rows, 60);
    run(l, toBottomRow());
    std::vector<std::string> before;
    std::vector<int> scores;
    for (int i = 0; i < c.pushes; ++i) {
      before.push_back(fixture::pictureOf(l.board, 1));
      scores.push_back(l.score);
      run(l, {{1, pushing(&Intent::left)}, {40, holding()}});
      run(l, {{1, idle()}});
    }
    ASSERT_EQ(l.moves, c.pushes);
    // Undoes in reverse order. Each undo restores that push's picture and score, and the clock
    // pays UNDO_COST_MS plus the tic that ran on from the restored position.
    for (int i = c.pushes - 1; i >= 0; --i) {
      const int clock = l.clockMs;
      std::vector<Event> ev = run(l, {{1, undoKey()}});
      ASSERT_EQ(count(ev, EventKind::Undone), 1);
      EXPECT_EQ(l.moves, i);
      EXPECT_EQ(l.score, scores[i]);
      // The same tic ran on from the restored position.
      EXPECT_EQ(l.clockMs, clock - game::UNDO_COST_MS - TIC_MS);
      EXPECT_EQ(l.phase, Phase::Playing);
      EXPECT_EQ(fixture::pictureOf(l.board, 1), before[i]) << "the bricks stand where they stood";
    }
    EXPECT_EQ(count(run(l, {{1, undoKey()}}), EventKind::Undone), 0) << "nothing left to take back";
  }
}

// Three cases in which no undo may happen: before any push, in the countdown after a restart, and
// on a board that is lost.
TEST(LevelUndo, NothingToTakeBackAtTheStartDuringTheCountdownOrAfterTheEnd) {
  Level atStart = drawnLevel({"1.1"}, 30);
  run(atStart, {{1, skipCountdown()}});
  EXPECT_EQ(count(run(atStart, {{1, undoKey()}}), EventKind::Undone), 0);
  // 30000 less the single tic of the undo key itself.
  EXPECT_EQ(atStart.clockMs, 29980) << "an undo with nothing to undo costs nothing";

  Level counting = drawnLevel({"1....1"}, 30);
  run(counting, toBottomRow());
  run(counting, {{1, pushing(&Intent::left)}});
  // Called directly, not by key, so it restarts without the question first.
  restartLevel(counting);
  EXPECT_TRUE(counting.undo.empty()) << "a restart starts a new attempt";
  EXPECT_EQ(count(run(counting, {{1, undoKey()}}), EventKind::Undone), 0);
  EXPECT_EQ(counting.phase, Phase::Countdown);

  Level lost = drawnLevel({"12"}, 30);
  run(lost, {{1, skipCountdown()}, {1, idle()}});
  ASSERT_EQ(lost.phase, Phase::Unsolvable);
  EXPECT_EQ(count(run(lost, {{1, undoKey()}}), EventKind::Undone), 0);
}

// The clock pays the full undo cost only while it has room for it. In a 4 s level the bottom-row
// script and the push leave 3880 ms, and the undo takes 2880 so that 1000 ms remain before its
// tic. A cost of zero is charged nothing.
TEST(LevelUndo, AnUndoNeverTakesTheLastSecondAndIsFreeWhenItCostsNothing) {
  struct Case {
    int seconds, costMs, wantCost;
  } cases[] = {{60, game::UNDO_COST_MS, 5000}, {4, game::UNDO_COST_MS, 2880}, {60, 0, 0}};
  for (const Case& c : cases) {
    Level l = drawnLevel({"1....1..1"}, c.seconds);
    l.undoCostMs = c.costMs;
    run(l, toBottomRow());
    run(l, {{1, pushing(&Intent::left)}});
    const int clock = l.clockMs;
    std::vector<Event> ev = run(l, {{1, undoKey()}});
    ASSERT_EQ(count(ev, EventKind::Undone), 1);
    for (const Event& e : ev)
      if (e.kind == EventKind::Undone) {
        EXPECT_EQ(e.count, c.wantCost);
      }
    EXPECT_EQ(l.clockMs, clock - c.wantCost - TIC_MS);
  }
}

}  // namespace

namespace {

// A push taken back on a board where more than the pushed brick moves: the
// board after the undo is the one the level had just before the push, run on
// by the undo's own tic.
TEST(LevelUndo, TakesBackAPushThroughATeleportAndOnAMoverLevel) {
  // The first case sends the pushed brick through a teleport; in the second a mover goes on moving
  // while the push runs.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool teleport;            // from the bottom row's cell 4 to above cell 10
    int ticsAfter;            // let the board run this long after the push
    EventKind seen;           // and make sure this happened meanwhile
  } cases[] = {
      {"the brick jumped through a teleport and landed", {"2.2", "#.#..1....1"}, true, 12, EventKind::Teleported},
      {"a mover carried on meanwhile", {"H..........", "", "", "..1..1....."}, false, 60, EventKind::Pushed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level l = drawnLevel(c.rows, 60);
    // Only the teleport case gets a teleport in its level info; its cells are those named on the
    // teleport field.
    if (c.teleport) teleAddToList(l.info->teleList, 4, 10, 10, 5);
    run(l, toBottomRow());
    // The level as it stood just before the push, kept to build the expected board from.
    const Level before = l;
    std::vector<Event> ev = run(l, {{1, pushing(&Intent::left)}, {c.ticsAfter, holding()}, {1, idle()}});
    ASSERT_EQ(l.moves, 1);
    ASSERT_GE(count(ev, c.seen), 1);
    ASSERT_NE(stateText(&l.board), stateText(&before.board));
    ASSERT_EQ(count(run(l, {{1, undoKey()}}), EventKind::Undone), 1);
    // The undo tic runs one tic on from the restored position, so the expected board is this saved
    // level stepped once idle.
    Level expected = before;
    run(expected, {{1, idle()}});
    EXPECT_EQ(stateText(&l.board), stateText(&expected.board));
    EXPECT_EQ(l.moves, 0);
    EXPECT_EQ(l.cursor.px, expected.cursor.px);
    EXPECT_EQ(l.cursor.py, expected.cursor.py);
  }
}

// Once the last pair has gone the level is won, its bonus counting: an
// undo then must not bring the board back.
TEST(LevelUndo, NothingIsTakenBackWhileTheBonusCounts) {
  // Pushing right brings the two 1s together. The loop waits up to 100 tics for the board to
  // clear, which it does before the phase turns to Won.
  Level l = drawnLevel({".....1.1"}, 30);
  run(l, toBottomRow());
  run(l, {{1, pushing(&Intent::right)}, {1, idle()}});
  for (int i = 0; i < 100 && !l.cleared; ++i) game::step(l, idle());
  ASSERT_TRUE(l.cleared);
  ASSERT_EQ(l.phase, Phase::Playing) << "the bonus is still counting";
  const int score = l.score;
  // The undo is refused, the push stays counted, and the bonus count goes on as usual.
  EXPECT_EQ(count(run(l, {{1, undoKey()}}), EventKind::Undone), 0);
  EXPECT_EQ(l.moves, 1);
  EXPECT_GT(l.score, score) << "the count went on";
  run(l, {{40, idle()}});
  EXPECT_EQ(l.phase, Phase::Won);
}

// B, used here to leave a lost relaxed level once its notice shows.
Intent confirming() {
  Intent in;
  in.confirm = true;
  return in;
}

// The same drawn level, then switched to relaxed play.
Level relaxedLevel(const std::vector<std::string>& rows, int seconds) {
  Level l = drawnLevel(rows, seconds);
  game::makeRelaxed(l);
  return l;
}

// Relaxed play: no clock to run out or to pay with, a won board ends at
// once, and a lost one waits for the player.
TEST(LevelRelaxed, NoClockNoBonusNoCosts) {
  // Besides the phase, score, played time and whether the level is over, every case checks that
  // the clock stays at 0 and that no out-of-time, score-tick or nonzero hint charge ever appears.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int seconds;
    std::vector<Act> script;
    Phase phase;
    int score;
    int playedMs;
    bool over;
  } cases[] = {
      {"the limit never runs out; the time played counts up", {"1.1"}, 1, {{1, skipCountdown()}, {200, idle()}},
       Phase::Playing, 0, 4000, false},
      {"a cleared board is won at once, with no bonus", {"11"}, 30, {{1, skipCountdown()}, {27, idle()}},
       Phase::Won, 44, 520, true},
      {"a hint costs nothing", {"1.1"}, 30, {{1, skipCountdown()}, {1, hintArrives()}}, Phase::Playing, 0, 20,
       false},
      {"a lost board waits for the player", {"12"}, 30, {{1, skipCountdown()}, {1000, idle()}},
       Phase::Unsolvable, 0, 0, false},
      {"and B leaves it once the notice has been read", {"12"}, 30,
       {{1, skipCountdown()}, {200, idle()}, {1, confirming()}}, Phase::Unsolvable, 0, 0, true},
  };
  // playedMs grows by 20 for each tic of play: 200 idle tics give 4000, even though the limit was
  // one second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level l = relaxedLevel(c.rows, c.seconds);
    std::vector<Event> ev = run(l, c.script);
    EXPECT_EQ(l.phase, c.phase);
    EXPECT_EQ(l.score, c.score);
    EXPECT_EQ(l.playedMs, c.playedMs);
    EXPECT_EQ(l.over, c.over);
    EXPECT_EQ(l.clockMs, 0);
    EXPECT_EQ(count(ev, EventKind::OutOfTime), 0);
    EXPECT_EQ(count(ev, EventKind::ScoreTick), 0);
    for (const Event& e : ev)
      if (e.kind == EventKind::HintCharged) {
        EXPECT_EQ(e.count, 0);
      }
  }
}

// A push that leaves a kind with a single brick ends a timed level; in
// relaxed play Y takes it back, or A starts the level again.
TEST(LevelRelaxed, ALostBoardIsUndoneOrRestarted) {
  // The same lost board, left once by undo and once by restart.
  for (const bool byUndo : {true, false}) {
    SCOPED_TRACE(byUndo ? "undo" : "restart");
    Level l = relaxedLevel({"...1.1.1"}, 30);
    run(l, toBottomRow());
    const std::string before = fixture::pictureOf(l.board, 1);
    run(l, {{1, pushing(&Intent::left)}});
    // After the push the loop waits up to 100 tics for the board to leave Playing, which it does
    // when a single 1 is left.
    for (int i = 0; i < 100 && l.phase == Phase::Playing; ++i) game::step(l, idle());
    ASSERT_EQ(l.phase, Phase::Unsolvable);
    const int played = l.playedMs;
    // One tic of either key is enough here. An undo returns to play; a restart returns to the
    // countdown.
    std::vector<Event> ev = run(l, {{1, byUndo ? undoKey() : restart()}});
    EXPECT_EQ(count(ev, byUndo ? EventKind::Undone : EventKind::Restarted), 1);
    EXPECT_EQ(l.phase, byUndo ? Phase::Playing : Phase::Countdown);
    EXPECT_FALSE(l.over);
    EXPECT_EQ(l.moves, 0);
    EXPECT_EQ(l.clockMs, 0) << "nothing paid, nothing refilled";
    EXPECT_GE(l.playedMs, played) << "the time played goes on";
    if (byUndo) {
      EXPECT_EQ(fixture::pictureOf(l.board, 1), before);
    }
  }
}

}  // namespace
