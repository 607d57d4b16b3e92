#pragma once
// Small boards drawn as text for the solver's tests.

#include <memory>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/levels.h"
#include "solve/solver.h"

namespace solvetest {

// A level from rows of characters: . empty, # wall, 1-9 bricks, V lift,
// H platform, < > one-way blocks, G glue; rows from the bottom up are
// filled with empty rows above.
struct Level {
  std::shared_ptr<levelInfo_t> info{new levelInfo_t(), LevelInfoDeleter()};
  std::unique_ptr<playField> pf = std::make_unique<playField>();

  explicit Level(const std::vector<std::string>& rows) {
    pf->levelInfo = info.get();
    pf->blocker = mkBrick(RESERVED, 0, 0);
    pf->movingList = initList();
    pf->removeList = initList();
    const int top = BOARD_SIZE - static_cast<int>(rows.size());
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int x = 0; x < BOARD_SIZE && x < static_cast<int>(rows[r].size()); ++x) {
        int t = code(rows[r][x]);
        if (t) pf->board[x][top + r] = mkBrick(t, x, top + r);
      }
    boardSetWalls(pf.get());
  }
  static int code(char c) {
    switch (c) {
      case '#': return STDWALL;
      case 'V': return MOVERVERT;
      case 'H': return MOVERHORIZ;
      case '<': return ONEWAYLEFT;
      case '>': return ONEWAYRIGHT;
      case 'G': return GLUE;
      default: return c >= '1' && c <= '9' ? c - '0' : 0;
    }
  }
  SolveResult solve(SolveLimits lim = {}) const { return solveLevel(*pf, *info, lim); }
};

}  // namespace solvetest
