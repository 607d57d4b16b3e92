// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation step and the matching rules, frame by frame.
#include <gtest/gtest.h>

#include "support/board_fixture.h"

using fixture::Level;

TEST(Falling, TenStepsOfTwoPixelsThenLandsOneStepLater) {
  Level lv({"1", ".", "#"});
  brickType* b = lv.at(0, 8);
  lv.step();
  EXPECT_EQ(lv.picture(), "*|*|#");
  EXPECT_EQ(b->moveYspeed, 2);
  EXPECT_EQ(b->pxy, 160);
  for (int i = 1; i <= 10; ++i) {
    lv.step();
    EXPECT_EQ(b->pxy, 160 + 2 * i) << "step " << i + 1;
  }
  EXPECT_EQ(lv.moving(), 1);  // in place, but not yet recognised as arrived
  lv.step();
  EXPECT_EQ(lv.moving(), 0);
  EXPECT_EQ(lv.picture(), "|1|#");
  EXPECT_EQ(b->sy, 9);
  EXPECT_EQ(b->moveYspeed, 0);
}

TEST(Falling, LandingStepIsSkippedBeforeFallingOn) {
  Level lv({"1", ".", ".", "#"});
  brickType* b = lv.at(0, 7);
  for (int i = 0; i < 12; ++i) lv.step();
  EXPECT_EQ(lv.picture(), "|1||#");  // landed in row 8 and rests for this step
  EXPECT_EQ(b->checked, 0);
  lv.step();
  EXPECT_EQ(lv.moving(), 1);
  for (int i = 0; i < 11; ++i) lv.step();
  EXPECT_EQ(lv.picture(), "||1|#");
}

TEST(Falling, PushedOverAnEdgeFallsInItsLandingStep) {
  Level lv({"1.", "#."});
  brickType* b = lv.at(0, 9);
  ASSERT_EQ(curMoveBrick(&lv.pf, b, 1), 1);
  const int px[] = {5, 10, 15, 20};
  for (int want : px) {
    lv.step();
    EXPECT_EQ(b->pxx, want);
  }
  lv.step();
  EXPECT_EQ(b->sx, 1);
  EXPECT_EQ(b->moveYspeed, 2);  // landed and set off downwards in one step
  EXPECT_EQ(lv.picture(), ".*|#*");
}

TEST(Matching, PairVanishesAfterHalfASecondToldOnce) {
  Level lv({"33", "##"});
  EXPECT_EQ(lv.step(), 0);
  EXPECT_EQ(lv.vanishing(), 2);
  EXPECT_EQ(lv.picture(), "**|##");
  EXPECT_EQ(lv.count(BoardEventKind::PairVanishes), 2);  // once for each brick
  EXPECT_EQ(brickUnderCursor(&lv.pf, 0, 9), nullptr);  // vanishing bricks cannot be grabbed
  int frames = 0;
  EXPECT_EQ(lv.runUntilResult(100, &frames), 2);
  EXPECT_EQ(frames, 25);  // 25 more frames of 20 ms after the one that marked them
  EXPECT_EQ(lv.picture(), "|##");
  EXPECT_EQ(lv.count(BoardEventKind::PairVanishes), 2);
  EXPECT_EQ(lv.step(), -1);
}

TEST(Matching, GroupsScoreTogether) {
  struct Case {
    std::vector<std::string> board;
    int removed;
  } cases[] = {
      {{"4.", "44", "##"}, 3},   // an L
      {{"555", "###"}, 3},       // a row
      {{"6.", "6.", "66"}, 4},   // an L on the floor
      {{"12", "21", "##"}, 0},   // touching only by corners: nothing happens
  };
  for (const Case& c : cases) {
    playField pf;
    fixture::fill(pf, c.board);
    int got = 0;
    for (int i = 0; i < 40 && got == 0; ++i) {
      simField(&pf, nullptr);
      got = doRules(&pf);
    }
    EXPECT_EQ(got, c.removed) << c.board[0];
  }
}

TEST(Matching, FallingBricksDoNotMatch) {
  // In the air beside its kind: no match until it rests.
  Level air({"33", ".#", "##"});
  EXPECT_EQ(doRules(&air.pf), 0);
  EXPECT_EQ(air.vanishing(), 0);

  // On a brick that slides away: counts as falling.
  Level slide({"55.", "#1.", "###"});
  ASSERT_EQ(curMoveBrick(&slide.pf, slide.at(1, 9), 1), 1);
  EXPECT_EQ(isBrickFalling(&slide.pf, slide.at(1, 8)), 1);
  EXPECT_EQ(doRules(&slide.pf), 0);
  EXPECT_EQ(slide.vanishing(), 0);

  // Falling in beside its kind: marked in the step it lands.
  Level fall({"3.", ".3", "##"});
  for (int i = 1; i <= 11; ++i) {
    fall.step();
    EXPECT_EQ(fall.vanishing(), 0) << "step " << i;
  }
  fall.step();
  EXPECT_EQ(fall.vanishing(), 2);
}

TEST(Matching, ResultSaysWonOrLostExactlyWhenDue) {
  // Each frame's result, run-length coded as (result, frames).
  auto trace = [](Level& lv, int frames) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < frames; ++i) {
      int r = lv.step();
      if (!out.empty() && out.back().first == r) ++out.back().second;
      else out.push_back({r, 1});
    }
    return out;
  };
  using T = std::vector<std::pair<int, int>>;
  {
    Level lv({"2.5.2", "#####"});  // a lone 5 and two 2s apart
    EXPECT_EQ(trace(lv, 3), (T{{-2, 3}}));
  }
  {
    Level lv({"2.5.2.33", "########"});  // unsolvable only once the pair has gone
    EXPECT_EQ(trace(lv, 28), (T{{0, 25}, {2, 1}, {-2, 2}}));
  }
  {
    Level lv({"........9", ".........", "2.5.2...9", "#########"});  // a 9 falls onto its partner
    EXPECT_EQ(trace(lv, 39), (T{{0, 36}, {2, 1}, {-2, 2}}));
  }
  {
    Level lv({"33", "##"});  // the last pair
    EXPECT_EQ(trace(lv, 27), (T{{0, 25}, {2, 1}, {-1, 1}}));
  }
  {
    Level lv({"#..H.#"});  // no bricks, a mover still travelling
    EXPECT_EQ(trace(lv, 2), (T{{-1, 2}}));
  }
}

TEST(Movers, HorizontalMoverWaitsHalfASecondThenReverses) {
  Level lv({"#H.#"});
  brickType* h = lv.at(1, 10);
  for (int i = 1; i <= 24; ++i) {
    lv.step();
    ASSERT_EQ(h->dir, 0) << "step " << i;
  }
  EXPECT_EQ(h->tl, 1);
  lv.step();
  EXPECT_EQ(h->dir, 1);
  EXPECT_EQ(h->tl, MOVER_PATIENCE_TICS);
  EXPECT_EQ(lv.moving(), 0);
  lv.step();
  EXPECT_EQ(lv.moving(), 1);
  EXPECT_EQ(h->moveXspeed, 1);
  for (int i = 0; i < 21; ++i) lv.step();
  EXPECT_EQ(lv.picture(), "#.H#");
  EXPECT_EQ(h->tl, MOVER_PATIENCE_TICS);
}

TEST(Movers, HorizontalMoverCarriesItsStack) {
  Level lv({"3..", "2#.", "1..", "H..", "###"});
  brickType* h = lv.at(0, 9);
  h->dir = 1;
  lv.step();
  // The brick with a wall beside it stays; the ones above and below go.
  EXPECT_EQ(lv.picture(), "**|2#|**|**|###");
  for (int i = 0; i < 21; ++i) lv.step();
  EXPECT_EQ(lv.at(1, 9), h);
  EXPECT_EQ(lv.at(1, 8)->type, 1);
  EXPECT_EQ(lv.at(1, 6)->type, 3);
  // A mover whose next cell is reserved does not start.
  Level r({"1.H", "###"});
  ASSERT_EQ(curMoveBrick(&r.pf, r.at(0, 9), 1), 1);
  EXPECT_EQ(horizMover(&r.pf, 2, 9, -1), 0);
  EXPECT_EQ(r.moving(), 1);
}

TEST(Movers, VerticalMoverLiftsTheWholeColumn) {
  Level lv({".", "1", "2", "3", "V"});
  brickType* v = lv.at(0, 10);
  brickType* top = lv.at(0, 7);
  v->dir = 1;
  lv.step();
  EXPECT_EQ(lv.moving(), 4);
  EXPECT_EQ(lv.picture(), "*|*|*|*|*");
  for (int i = 0; i < 20; ++i) lv.step();
  EXPECT_EQ(v->pxy, 180);
  EXPECT_EQ(top->pxy, 120);
  lv.step();
  EXPECT_EQ(lv.picture(), "1|2|3|V|");

  Level walled({"#", "1", "2", "3", "V"});
  walled.at(0, 10)->dir = 1;
  walled.step();
  EXPECT_EQ(walled.moving(), 0);
  EXPECT_EQ(walled.at(0, 10)->tl, MOVER_PATIENCE_TICS - 1);
}

TEST(Movers, VerticalMoverLowersItsLoad) {
  Level lv({"4", "V", ".", "#"});
  lv.step();
  EXPECT_EQ(lv.moving(), 2);
  for (int i = 0; i < 21; ++i) lv.step();
  EXPECT_EQ(lv.picture(), "|4|V|#");
}

TEST(Riding, BrickLandingOnAMovingPlatformIsCarried) {
  Level lv({"1..", "...", "H..", "###"});
  brickType* h = lv.at(0, 9);
  brickType* b = lv.at(0, 7);
  h->dir = 1;
  for (int i = 0; i < 13; ++i) lv.step();
  // Landed above the mover in the 12th step, skipped by that step's scan, and
  // set off along with it in the 13th, one pixel behind.
  EXPECT_EQ(b->sy, 8);
  EXPECT_EQ(b->dx, 1);
  EXPECT_EQ(b->moveXspeed, 1);
  EXPECT_EQ(b->pxx, h->pxx - 1);
  for (int i = 0; i < 10; ++i) lv.step();
  // Both landed one column on; the mover goes on and takes the brick as its
  // stack, now in step.
  EXPECT_EQ(b->sx, 1);
  EXPECT_EQ(h->sx, 1);
  EXPECT_EQ(b->dx, 2);
  EXPECT_EQ(h->dx, 2);
  EXPECT_EQ(b->pxx, h->pxx);
}

TEST(Riding, BrickLandingOnALoweredColumnGoesDownWithIt) {
  Level lv({"1", ".", "2", "V", ".", ".", "#"});
  brickType* b = lv.at(0, 4);
  brickType* under = lv.at(0, 6);
  brickType* v = lv.at(0, 7);
  for (int i = 0; i < 13; ++i) lv.step();
  // Brick 1 landed on the lowered brick 2 in the 12th step and rides down in
  // step with it from the 13th.
  EXPECT_EQ(b->sy, 5);
  EXPECT_EQ(b->dy, 6);
  EXPECT_EQ(b->moveYspeed, 1);
  EXPECT_EQ(b->pxy, under->pxy - 20);
  EXPECT_EQ(isBrickFalling(&lv.pf, b), 0);
  for (int i = 0; i < 9; ++i) lv.step();
  EXPECT_EQ(lv.picture(), "||1|2|V||#");
  lv.step();
  EXPECT_EQ(lv.moving(), 3);  // the mover lowers its load of two
  EXPECT_EQ(v->dy, 9);
}

TEST(OneWay, PushesALandedBrickAtTenPixelsAFrame) {
  Level lv({"1..", "...", ">##"});
  brickType* b = lv.at(0, 8);
  for (int i = 0; i < 12; ++i) lv.step();
  // Landed on the block in step 12; the block, scanned first, sends it on.
  EXPECT_EQ(b->moveXspeed, 10);
  EXPECT_EQ(lv.count(BoardEventKind::OneWayPush), 1);
  lv.step();
  EXPECT_EQ(b->pxx, 10);
  lv.step();
  EXPECT_EQ(b->pxx, 20);
  lv.step();
  EXPECT_EQ(lv.picture(), "|.1|>##");

  Level blocked({"1.", ".#", ">#"});
  for (int i = 0; i < 20; ++i) blocked.step();
  EXPECT_EQ(blocked.picture(), "|1#|>#");
  EXPECT_EQ(blocked.count(BoardEventKind::OneWayPush), 0);
}

TEST(PlayerPush, RefusedQueuedOrStarted) {
  Level lv({"1..2", "#..#", "####"});
  brickType* b = lv.at(0, 8);
  brickType* air = lv.at(3, 8);
  delete lv.at(3, 9);  // take the wall from under brick 2
  lv.pf.board[3][9] = nullptr;
  EXPECT_EQ(curMoveBrick(&lv.pf, air, -1), 0);  // nothing below: falling
  EXPECT_EQ(curMoveBrick(&lv.pf, b, 1), 1);
  EXPECT_EQ(curMoveBrick(&lv.pf, b, 1), 0);   // already sliding that way
  EXPECT_EQ(curMoveBrick(&lv.pf, b, -1), 1);  // queued
  EXPECT_EQ(b->dmx, -1);
  EXPECT_EQ(curMoveBrick(&lv.pf, b, -1), 0);  // one queued push at a time
  EXPECT_EQ(brickUnderCursor(&lv.pf, 0, 8), b);  // leaving that cell
  EXPECT_EQ(brickUnderCursor(&lv.pf, 1, 8), b);  // entering this one
  EXPECT_EQ(brickUnderCursor(&lv.pf, 0, 9), nullptr);  // a wall
}

TEST(PlayerPush, QueuedPushIsTriedOnceWhenTheBrickLands) {
  {
    Level lv({"1..", "###"});
    brickType* b = lv.at(0, 9);
    ASSERT_EQ(curMoveBrick(&lv.pf, b, 1), 1);
    ASSERT_EQ(curMoveBrick(&lv.pf, b, -1), 1);
    for (int i = 0; i < 5; ++i) lv.step();
    // Landed in (1,9) in step 5 and the queued push sent it straight back.
    EXPECT_EQ(b->sx, 1);
    EXPECT_EQ(b->moveXspeed, -5);
    EXPECT_EQ(b->dmx, 0);
  }
  {
    Level lv({"1..", "#.#"});
    brickType* b = lv.at(0, 9);
    ASSERT_EQ(curMoveBrick(&lv.pf, b, 1), 1);
    ASSERT_EQ(curMoveBrick(&lv.pf, b, -1), 1);
    for (int i = 0; i < 40; ++i) lv.step();
    // Nothing under it where it landed: it fell, and the push was dropped.
    EXPECT_EQ(lv.picture(), "|#1#");
    EXPECT_EQ(b->dmx, 0);
  }
}

TEST(PlayerPush, HeldBrickCarriesTheCursor) {
  Level lv({"1..", "###"});
  brickType* b = lv.at(0, 9);
  lv.cur.x = lv.cur.dx = 0;
  lv.cur.y = lv.cur.dy = 9;
  lv.cur.lock = 1;
  lv.step();  // the scan marks the brick under the locked cursor as held
  EXPECT_EQ(b->curLock, 1);
  ASSERT_EQ(curMoveBrick(&lv.pf, b, 1), 1);
  for (int want : {5, 10, 15, 20}) {
    lv.step();
    EXPECT_EQ(lv.cur.px, want - 4);
    EXPECT_EQ(lv.cur.py, 176);
    EXPECT_EQ(lv.cur.x, 0);
  }
  lv.step();
  EXPECT_EQ(lv.cur.x, 1);
  EXPECT_EQ(lv.cur.dx, 1);
  // Let go: the next move no longer takes the cursor.
  lv.cur.lock = 0;
  ASSERT_EQ(curMoveBrick(&lv.pf, b, 1), 1);
  lv.step();
  EXPECT_EQ(b->curLock, 0);
  EXPECT_EQ(lv.cur.px, 16);
}

namespace {
// What the game does when the grab button goes down over a brick.
void grabAt(Level& lv, int x, int y) {
  lv.cur.x = lv.cur.dx = x;
  lv.cur.y = lv.cur.dy = y;
  brickType* b = brickUnderCursor(&lv.pf, x, y);
  ASSERT_NE(b, nullptr);
  lv.cur.lock = 1;
  b->curLock = 1;
  lv.cur.px = b->pxx - 4;
  lv.cur.py = b->pxy - 4;
}

std::string cursorText(const cursorType& c) {
  return std::to_string(c.x) + "," + std::to_string(c.y) + " to " + std::to_string(c.dx) + "," +
         std::to_string(c.dy) + " at " + std::to_string(c.px) + "," + std::to_string(c.py);
}
}  // namespace

// A brick the player touched and let go of stays out of the cursor's way: the
// run with the touch must be the run without it, frame by frame, and the
// push at the end must move the brick the player holds.
TEST(HeldBrick, BriefTouchChangesNothingLater) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    int touchX, touchRow;  // the brick touched and let go
    int holdX, holdRow;    // the brick then grabbed and held
    int frames;
  } cases[] = {
      {"falls after a match below it", {".2...", ".....", "1....", "2...3", "#####"}, 0, 2, 4, 3, 90},
      {"is carried off by a mover", {"1...3", "H...#", "#####"}, 0, 0, 4, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = [&c](bool touch, std::vector<std::string>& trace) {
      Level lv(c.board);
      if (touch) {
        grabAt(lv, c.touchX, lv.row(c.touchRow));
        lv.step();
        lv.cur.lock = 0;  // let go without pushing
        lv.step();
      } else {
        lv.step();
        lv.step();
      }
      grabAt(lv, c.holdX, lv.row(c.holdRow));
      brickType* held = lv.at(c.holdX, lv.row(c.holdRow));
      for (int i = 0; i < c.frames; ++i) {
        lv.step();
        trace.push_back(cursorText(lv.cur));
      }
      EXPECT_EQ(brickUnderCursor(&lv.pf, lv.cur.dx, lv.cur.dy), held);
      EXPECT_EQ(curMoveBrick(&lv.pf, brickUnderCursor(&lv.pf, lv.cur.dx, lv.cur.dy), -1), 1);
      for (int i = 0; i < 10; ++i) lv.step();
      trace.push_back(lv.picture());
    };
    std::vector<std::string> with, without;
    run(true, with);
    run(false, without);
    EXPECT_EQ(with, without);
  }
}

// A brick rides only on what carries it. Standing on a brick that has just
// begun to fall, it must not look through that brick to a platform leaving
// the column further down; standing on a brick that rides, it rides too.
TEST(Riding, OnlyOnWhatTheBrickStandsOn) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    int brickRow;  // the brick watched, in column 0
    int frames;
    int wantDx;    // its destination column after those frames
  } cases[] = {
      {"on a falling brick above a departing platform", {"1..", "2..", "...", "H.."}, 0, 11, 0},
      {"landing on a brick that a platform carries", {"1..", "...", "2..", "H..", "###"}, 0, 13, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv(c.board);
    for (int x = 0; x < BOARD_SIZE; ++x)
      for (int y = 0; y < BOARD_SIZE; ++y)
        if (brickType* m = lv.at(x, y); m && m->type == MOVERHORIZ) m->dir = 1;  // off to the right
    brickType* b = lv.at(0, lv.row(c.brickRow));
    for (int i = 1; i <= c.frames; ++i) {
      lv.step();
      // Never off its column's pixels unless it is really travelling sideways.
      if (b->dx == b->sx) {
        EXPECT_EQ(b->pxx, cellPx(b->sx)) << "frame " << i;
      }
    }
    EXPECT_EQ(b->dx, c.wantDx);
    EXPECT_EQ(b->moveXspeed, c.wantDx == 0 ? 0 : 1);
  }
}
