// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame the player steers over the board, in the game and in the editor.

struct cursorType {
  int moving = 0;      // still gliding at the last updateCursor
  int x = 0, y = 0;    // the cell it logically stands on
  int dx = 0, dy = 0;  // destination cell
  int px = 0, py = 0;  // sprite position, 4 pixels up and left of the tile
  int lock = 0;        // the player holds a brick
};

void initCursor(cursorType* c);
int moveCursor(cursorType* c, int dirX, int dirY, int limit);
void updateCursor(cursorType* c);
