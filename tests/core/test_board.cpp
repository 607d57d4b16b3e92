// SPDX-License-Identifier: GPL-3.0-or-later
// Board model, wall shaping and the movement primitives.
#include <gtest/gtest.h>

#include "support/board_fixture.h"

using fixture::Level;

namespace {
std::vector<int> wallShapes(Level& lv, int r, int x0, int n) {
  std::vector<int> out;
  for (int x = x0; x < x0 + n; ++x) out.push_back(lv.at(x, lv.row(r))->wall);
  return out;
}
}  // namespace

TEST(Walls, ShapesFollowWallNeighbours) {
  Level lv({
      "#.....###..",
      "......###.#",
      "......###.#",
      "###.......#",
      ".....#G#...",
      "...........",
      "#<#H#V#....",
  });
  EXPECT_EQ(wallShapes(lv, 0, 6, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(wallShapes(lv, 1, 6, 3), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(wallShapes(lv, 2, 6, 3), (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(wallShapes(lv, 3, 0, 3), (std::vector<int>{10, 14, 11}));
  EXPECT_EQ(wallShapes(lv, 1, 10, 1)[0], 9);
  EXPECT_EQ(wallShapes(lv, 2, 10, 1)[0], 13);
  EXPECT_EQ(wallShapes(lv, 3, 10, 1)[0], 12);
  EXPECT_EQ(wallShapes(lv, 0, 0, 1)[0], 15);
  // Glue, one-ways and movers beside a wall do not count as wall.
  EXPECT_EQ(wallShapes(lv, 4, 5, 1)[0], 15);
  EXPECT_EQ(wallShapes(lv, 4, 7, 1)[0], 15);
  for (int x : {0, 2, 4, 6}) EXPECT_EQ(lv.at(x, lv.row(6))->wall, 15) << "column " << x;
}

TEST(Walls, BoardEdgeCountsAsNoWall) {
  Level lv({
      "##.........", "##.........", "...........", "...........", "...........", "...........",
      "...........", "...........", "...........", "........###", "........###",
  });
  EXPECT_EQ(lv.at(0, 0)->wall, 0);
  EXPECT_EQ(lv.at(1, 1)->wall, 8);
  EXPECT_EQ(lv.at(10, 10)->wall, 8);
  EXPECT_EQ(lv.at(8, 9)->wall, 0);
  EXPECT_EQ(isWall(&lv.pf, -1, 0), 0);
  EXPECT_EQ(isWall(&lv.pf, 0, 11), 0);
  EXPECT_EQ(isMover(nullptr), 0);
  EXPECT_EQ(isOneWay(nullptr), 0);
}

TEST(Movement, GroundDecidesWhichPushesStart) {
  // The brick stands on the middle object of the lower row and is pushed.
  struct Case {
    const char* ground;
    int left, right;
  } cases[] = {
      {"...", 1, 1}, {".#.", 1, 1}, {".<.", 1, 0}, {".>.", 0, 1}, {".G.", 0, 0}, {".H.", 1, 1},
  };
  for (const Case& c : cases) {
    for (int dir : {-1, 1}) {
      Level lv({".1.", c.ground});
      lv.at(1, 9)->dmx = dir;
      int want = dir < 0 ? c.left : c.right;
      EXPECT_EQ(moveBrick(&lv.pf, 1, 9, dir, 0, 1, 5), want) << c.ground << " dir " << dir;
      EXPECT_EQ(lv.moving(), want);
      // The queued push is dropped by every attempt, refused or not.
      EXPECT_EQ(lv.pf.board[1][9] == lv.pf.blocker ? 0 : lv.at(1, 9)->dmx, 0);
    }
  }
}

TEST(Movement, BottomRowAndReservedDestinations) {
  Level lv({".1.2"});
  EXPECT_EQ(moveBrick(&lv.pf, 1, 10, 1, 0, 1, 5), 1);
  EXPECT_EQ(moveBrick(&lv.pf, 3, 10, -1, 0, 1, 5), 0);  // (2,10) is reserved now
  EXPECT_EQ(moveBrick(&lv.pf, 3, 10, 1, 0, 1, 5), 1);
  EXPECT_EQ(moveBrick(&lv.pf, 10, 10, 1, 0, 0, 5), 0);  // off the board
  EXPECT_EQ(moveBrick(&lv.pf, 0, 10, 1, 0, 0, 5), 0);   // empty cell
  EXPECT_EQ(moveBrick(&lv.pf, 1, 10, 1, 0, 0, 5), 0);   // the blocker never travels
  EXPECT_EQ(lv.picture(), ".****");
}

TEST(Movement, MoveStartsFromCurrentPixelsAndReservesBothCells) {
  Level lv({"13", "2."});
  brickType* b = lv.at(0, 9);
  b->pxx = 3;  // a move keeps the pixel position it starts from
  ASSERT_EQ(moveBrick(&lv.pf, 0, 9, 1, 0, 1, 5), 0);  // (1,9) is taken
  ASSERT_EQ(moveBrick(&lv.pf, 0, 10, 1, 0, 1, 5), 1);
  ASSERT_EQ(moveBrick(&lv.pf, 0, 9, 1, 0, 1, 5), 0);
  // Following into a reserved cell needs block 0.
  EXPECT_EQ(moveBrick(&lv.pf, 0, 9, 0, 1, 1, 1), 0);
  EXPECT_EQ(moveBrick(&lv.pf, 0, 9, 0, 1, 0, 1), 1);
  EXPECT_EQ(b->moveXspeed, 0);
  EXPECT_EQ(b->moveYspeed, 1);
  EXPECT_EQ(b->sx, 0);
  EXPECT_EQ(b->sy, 9);
  EXPECT_EQ(b->dx, 0);
  EXPECT_EQ(b->dy, 10);
  EXPECT_EQ(b->pxx, 3);
  EXPECT_EQ(lv.picture(), "*3|**");
  EXPECT_EQ(findMoving(&lv.pf, 0, 9), b);
  EXPECT_EQ(findMoving(&lv.pf, 1, 10), lv.pf.movingList->next->data);
  EXPECT_EQ(findMoving(&lv.pf, 1, 9), nullptr);   // holds an object
  EXPECT_EQ(findMoving(&lv.pf, 11, 9), nullptr);  // off the board
}

TEST(Field, ReleasesObjectsInFlightAndVanishingToo) {
  // Under the leak checker: the field owns what is on its lists as well.
  Level lv({"1.44", "####"});
  ASSERT_EQ(curMoveBrick(&lv.pf, lv.at(0, 9), 1), 1);
  lv.step();
  ASSERT_EQ(lv.moving(), 1);
  ASSERT_EQ(lv.vanishing(), 2);
  freeField(&lv.pf);
  EXPECT_EQ(lv.pf.blocker, nullptr);
  EXPECT_EQ(lv.pf.movingList, nullptr);
  EXPECT_EQ(lv.pf.removeList, nullptr);
  EXPECT_EQ(fixture::pictureOf(lv.pf, 2), "|");
  freeField(&lv.pf);  // a second release finds nothing left
  // A released field steps without harm, doing nothing.
  simField(&lv.pf, nullptr);
  EXPECT_EQ(doRules(&lv.pf), 0);
}
