// SPDX-License-Identifier: GPL-3.0-or-later
// The board cursor's steps and glide.
#include <gtest/gtest.h>

#include "core/cursor.h"

TEST(Cursor, GlidesFromTheScreenCentreOntoTheCentreCell) {
  cursorType c{};
  initCursor(&c);
  EXPECT_EQ(c.px, 70);
  EXPECT_EQ(c.py, 110);
  std::vector<std::pair<int, int>> path;
  for (int i = 0; i < 7; ++i) {
    updateCursor(&c);
    path.push_back({c.px, c.py});
    if (i == 0) {
      EXPECT_EQ(c.moving, 1);
    }
  }
  EXPECT_EQ(path, (std::vector<std::pair<int, int>>{
                      {75, 105}, {80, 100}, {85, 96}, {90, 96}, {95, 96}, {96, 96}, {96, 96}}));
  EXPECT_EQ(c.moving, 0);
}

TEST(Cursor, StepsAndLimits) {
  cursorType c{};
  initCursor(&c);
  c.px = 96;
  c.py = 96;
  // A held direction moves one cell only until the sprite has caught up.
  EXPECT_EQ(moveCursor(&c, 1, 0, 1), 1);
  EXPECT_EQ(moveCursor(&c, 1, 0, 1), 1);
  EXPECT_EQ(c.dx, 6);
  // Fresh presses move the destination at once; the sprite glides straight on.
  EXPECT_EQ(moveCursor(&c, 1, 1, 0), 1);
  EXPECT_EQ(moveCursor(&c, 1, 0, 0), 1);
  EXPECT_EQ(c.dx, 8);
  EXPECT_EQ(c.dy, 6);
  int frames = 0;
  while ((c.px != 156 || c.py != 116) && frames < 100) {
    updateCursor(&c);
    ++frames;
  }
  EXPECT_EQ(frames, 12);
  EXPECT_EQ(c.x, 5);  // takes the destination in the frame after arriving
  updateCursor(&c);
  EXPECT_EQ(c.x, 8);
  EXPECT_EQ(c.y, 6);
  // The board edge.
  cursorType e{};
  e.dx = e.x = 0;
  e.dy = e.y = 10;
  EXPECT_EQ(moveCursor(&e, -1, 0, 0), 0);
  EXPECT_EQ(moveCursor(&e, 0, 1, 0), 0);
  EXPECT_EQ(moveCursor(&e, -1, -1, 0), 0);  // nothing changes, not even the row
  EXPECT_EQ(e.dx, 0);
  EXPECT_EQ(e.dy, 10);
}

TEST(Cursor, LockedCursorOnlyReportsWhetherItIsAway) {
  cursorType c{};
  initCursor(&c);
  c.lock = 1;
  updateCursor(&c);
  EXPECT_EQ(c.moving, 1);
  EXPECT_EQ(c.px, 70);
  EXPECT_EQ(c.py, 110);
}
