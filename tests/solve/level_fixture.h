#pragma once
// Small boards drawn as text for the solver's tests.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/levels.h"
#include "solve/solver.h"
#include "support/board_text.h"

namespace solvetest {

// A level from rows drawn in the characters of support/board_text.h; the
// rows fill the bottom of the board, with empty rows above.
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
  static int code(char c) { return std::max(0, boardtext::codeOf(c)); }
  SolveResult solve(SolveLimits lim = {}) const { return solveLevel(*pf, *info, lim); }
};

}  // namespace solvetest
