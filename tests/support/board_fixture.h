// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards drawn as text for the rules tests, in the characters of
// support/board_text.h. A drawing of n rows fills the bottom n rows of the board (rows 11-n..10),
// starting at column 0; the rows above are empty. pictureOf draws a board back
// the same way, with '*' for a reserved cell.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/cursor.h"
#include "core/levels.h"
#include "core/teleport.h"
#include "support/board_text.h"

namespace fixture {

inline int codeOf(char c) {
  const int code = boardtext::codeOf(c);
  if (code >= 0) return code;
  ADD_FAILURE() << "unknown board character '" << c << "'";
  return 0;
}

inline char charOf(const brickType* b) { return b ? boardtext::charOf(b->type) : '.'; }

// Fills an empty field from a drawing, as the level loader would.
inline void fill(playField& pf, const std::vector<std::string>& rows) {
  freeField(&pf);
  pf.movingList = initList();
  pf.removeList = initList();
  pf.blocker = mkBrick(RESERVED, 0, 0);
  int top = BOARD_SIZE - static_cast<int>(rows.size());
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int x = 0; x < static_cast<int>(rows[r].size()) && x < BOARD_SIZE; ++x)
      if (int v = codeOf(rows[r][x])) pf.board[x][top + r] = mkBrick(v, x, top + r);
  boardSetWalls(&pf);
}

// The bottom n rows of the board as a drawing, rows joined by '|'.
inline std::string pictureOf(const playField& pf, int n = BOARD_SIZE) {
  std::string s;
  for (int y = BOARD_SIZE - n; y < BOARD_SIZE; ++y) {
    if (y > BOARD_SIZE - n) s += '|';
    std::string row;
    for (int x = 0; x < BOARD_SIZE; ++x) row += charOf(pf.board[x][y]);
    while (!row.empty() && row.back() == '.') row.pop_back();
    s += row;
  }
  return s;
}

// A level in play: field, description (for teleports) and cursor; every
// step is a frame of 20 ms, and what the rules report is kept in events.
struct Level {
  playField pf;
  levelInfo_t info;
  cursorType cur{};
  int rows;
  std::vector<BoardEvent> events;

  explicit Level(std::initializer_list<std::string> drawing)
      : Level(std::vector<std::string>(drawing)) {}
  // For boards kept in a table of cases.
  explicit Level(const std::vector<std::string>& drawing) : rows(static_cast<int>(drawing.size())) {
    fill(pf, drawing);
    pf.listener = [this](playField*, const BoardEvent& e) { events.push_back(e); };
    pf.levelInfo = &info;
    initCursor(&cur);
  }
  int count(BoardEventKind kind) const {
    int n = 0;
    for (const BoardEvent& e : events) n += e.kind == kind;
    return n;
  }
  // Row y of the drawing (0 = its first line) as a board row.
  int row(int r) const { return BOARD_SIZE - rows + r; }
  brickType* at(int x, int y) { return pf.board[x][y]; }
  // One tic of play: simulation, then the rules. Returns doRules.
  int step() {
    simField(&pf, &cur);
    return doRules(&pf);
  }
  // Frames until doRules returns something other than 0 (at most limit).
  int runUntilResult(int limit, int* frames = nullptr) {
    for (int i = 1; i <= limit; ++i) {
      int r = step();
      if (r != 0) {
        if (frames) *frames = i;
        return r;
      }
    }
    if (frames) *frames = limit;
    return 0;
  }
  std::string picture() const { return pictureOf(pf, rows); }
  int moving() const { return listSize(pf.movingList); }
  int vanishing() const { return listSize(pf.removeList); }
};

}  // namespace fixture
