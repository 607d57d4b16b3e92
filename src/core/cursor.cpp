// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"

#include "core/board.h"

namespace {
// The sprite frames the 20x20 tile with a 4-pixel margin.
int targetPx(int cx) { return cellPx(cx) - 4; }
int targetPy(int cy) { return cellPy(cy) - 4; }

// One axis of the glide: 5 pixels per tic, never past the target; the
// logical cell follows once the sprite is there.
void glide(int& p, int target, int& cell, int dest) {
  if (p > target) {
    p -= 5;
    if (p < target) p = target;
  } else if (p < target) {
    p += 5;
    if (p > target) p = target;
  } else {
    cell = dest;
  }
}
}  // namespace

void initCursor(cursorType* c) {
  c->x = c->y = c->dx = c->dy = 5;
  // The sprite starts from the middle of the screen the board was made for
  // (in board pixels) and glides onto the middle cell.
  c->px = 70;
  c->py = 110;
}

int moveCursor(cursorType* c, int dirX, int dirY, int limit) {
  int nx = c->dx + dirX, ny = c->dy + dirY;
  if (!onBoard(nx, ny)) return 0;
  if (!limit || c->x == c->dx) c->dx = nx;
  if (!limit || c->y == c->dy) c->dy = ny;
  return 1;
}

void updateCursor(cursorType* c) {
  int tx = targetPx(c->dx), ty = targetPy(c->dy);
  c->moving = (c->px != tx || c->py != ty) ? 1 : 0;
  if (c->lock) return;
  glide(c->px, tx, c->x, c->dx);
  glide(c->py, ty, c->y, c->dy);
}
