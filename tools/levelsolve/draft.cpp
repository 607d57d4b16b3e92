// SPDX-License-Identifier: GPL-3.0-or-later
#include "draft.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"

namespace {

using Grid = std::vector<std::vector<int>>;  // [x][y]

struct Tele {
  int sx, sy, dx, dy;
};

struct Maker {
  std::mt19937 rng;
  explicit Maker(uint32_t seed) : rng(seed) {}
  int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
};

bool solid(const Grid& g, int x, int y) { return !onBoard(x, y) || g[x][y] != 0; }

// The cell a brick dropped into column x from row top comes to rest in; -1 when none.
int dropRow(const Grid& g, int x, int top) {
  if (g[x][top]) return -1;
  int y = top;
  while (y + 1 < BOARD_SIZE && !g[x][y + 1]) ++y;
  return y;
}

// A random board around the mechanics; false when the dice made nothing usable.
bool makeBoard(Maker& mk, const DraftOrder& order, Grid& g, std::vector<Tele>& tele) {
  g.assign(BOARD_SIZE, std::vector<int>(BOARD_SIZE, 0));
  for (int x = 0; x < BOARD_SIZE; ++x) g[x][10] = g[x][9] = STDWALL;
  // Shelves.
  int shelves = mk.in(1, 3);
  std::vector<std::pair<int, int>> shelfCells;
  for (int s = 0; s < shelves; ++s) {
    int row = mk.in(3, 7), len = mk.in(2, 5), x0 = mk.in(0, BOARD_SIZE - len);
    for (int x = x0; x < x0 + len; ++x) {
      g[x][row] = STDWALL;
      shelfCells.push_back({x, row});
    }
  }
  // Pits in the floor make order matter.
  if (mk.chance(0.5)) {
    int x = mk.in(1, 9);
    g[x][9] = 0;
  }
  if (order.mechanics & MECH_ONEWAY) {
    bool floor = shelfCells.empty() || mk.chance(0.5);
    int row = floor ? 9 : shelfCells[0].second;
    int len = mk.in(2, 4), x0 = mk.in(0, BOARD_SIZE - len);
    int type = mk.chance(0.5) ? ONEWAYLEFT : ONEWAYRIGHT;
    for (int x = x0; x < x0 + len; ++x) g[x][row] = type;
  }
  if (order.mechanics & MECH_LIFT) {
    int x = mk.in(1, 9);
    g[x][9] = MOVERVERT;
    for (int y = 8; y >= 1 && mk.chance(0.8); --y)
      if (g[x][y] == STDWALL) g[x][y] = 0;
  }
  if (order.mechanics & MECH_PLATFORM) {
    int row = mk.in(4, 7), gap = mk.in(2, 4), x0 = mk.in(1, BOARD_SIZE - gap - 1);
    for (int x = 0; x < BOARD_SIZE; ++x) g[x][row] = (x >= x0 && x < x0 + gap) ? 0 : (mk.chance(0.8) ? STDWALL : g[x][row]);
    g[mk.chance(0.5) ? x0 : x0 + gap - 1][row] = MOVERHORIZ;
  }
  if (order.mechanics & MECH_TELEPORT) {
    int sx = mk.in(0, 10), dx = mk.in(0, 10), dy = mk.in(1, 6);
    int sy = dropRow(g, sx, 0);
    if (sy < 0 || dropRow(g, dx, dy) != dy || sy <= dy) return false;
    tele.push_back({sx, sy, dx, dy});
  }
  // Bricks.
  std::vector<int> kinds;
  for (int k = 0; k < order.kinds; ++k) {
    int type = 1 + k;
    int n = order.triples && (k == 0 || mk.chance(0.4)) ? 3 : 2;
    for (int i = 0; i < n; ++i) kinds.push_back(type);
  }
  std::shuffle(kinds.begin(), kinds.end(), mk.rng);
  for (int type : kinds) {
    bool placed = false;
    for (int t = 0; t < 40 && !placed; ++t) {
      int x = mk.in(0, 10);
      int y = dropRow(g, x, 0);
      if (y < 1) continue;
      if (g[x][y + 1 < BOARD_SIZE ? y + 1 : y] == MOVERHORIZ) continue;
      bool teleCell = false;
      for (const Tele& tp : tele) teleCell = teleCell || (tp.sx == x && tp.sy == y);
      if (teleCell) continue;
      // No pair touches at the start.
      bool touches = false;
      for (auto [ax, ay] : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}})
        if (onBoard(ax, ay) && g[ax][ay] == type) touches = true;
      if (touches) continue;
      g[x][y] = type;
      placed = true;
    }
    if (!placed) return false;
  }
  if (order.mechanics & MECH_GLUE) {
    // Glue under one brick that stands on a wall.
    std::vector<std::pair<int, int>> spots;
    for (int x = 0; x < BOARD_SIZE; ++x)
      for (int y = 0; y + 1 < BOARD_SIZE; ++y)
        if (g[x][y] >= 1 && g[x][y] <= 10 && g[x][y + 1] == STDWALL) spots.push_back({x, y + 1});
    if (spots.empty()) return false;
    auto [x, y] = spots[static_cast<std::size_t>(mk.in(0, static_cast<int>(spots.size()) - 1))];
    g[x][y] = GLUE;
  }
  (void)solid;
  return true;
}

struct Built {
  std::unique_ptr<playField> field;
  std::shared_ptr<levelInfo_t> info;
};

Built build(const Grid& g, const std::vector<Tele>& tele) {
  Built b;
  b.info = std::shared_ptr<levelInfo_t>(new levelInfo_t(), LevelInfoDeleter());
  for (const Tele& t : tele) teleAddToList(b.info->teleList, t.sx, t.sy, t.dx, t.dy);
  b.field = std::make_unique<playField>();
  playField& pf = *b.field;
  pf.levelInfo = b.info.get();
  pf.blocker = mkBrick(RESERVED, 0, 0);
  pf.movingList = initList();
  pf.removeList = initList();
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (g[x][y]) pf.board[x][y] = mkBrick(g[x][y], x, y);
  boardSetWalls(&pf);
  return b;
}

}  // namespace

std::vector<Draft> makeDrafts(const DraftOrder& order, std::FILE* log) {
  std::vector<Draft> out;
  Maker mk(order.seed);
  SolveLimits quick = order.limits;
  quick.writeSolution = false;
  quick.maxStates = std::min<long>(quick.maxStates, 200000);
  for (int t = 0; t < order.tries && static_cast<int>(out.size()) < order.count; ++t) {
    Grid g;
    std::vector<Tele> tele;
    if (!makeBoard(mk, order, g, tele)) continue;
    Built b = build(g, tele);
    SolveResult r = solveLevel(*b.field, *b.info, quick);
    if (r.status != SolveStatus::Solved) continue;
    int par = static_cast<int>(r.pushes.size());
    if (par < order.minPar || par > order.maxPar) continue;
    LevelMetrics m = measureLevel(*b.field, *b.info, order.limits);
    if (m.status != SolveStatus::Solved) continue;
    if ((m.needed() & order.mechanics) != order.mechanics) continue;
    if (order.losingOpening && m.losingFirstMoves == 0) continue;
    if (m.deadShare() < order.minDeadShare) continue;
    b.info->author = DRAFT_AUTHOR;
    b.info->levelName = "Draft " + std::to_string(out.size() + 1);
    b.info->seconds = std::max(30, 10 * m.par + 20);
    b.info->bgFile = "board";
    b.info->tileFile = "tiles";
    b.info->soundDir = "snd";
    if (log)
      std::fprintf(log, "draft %zu (try %d): par %d, winning openings %d of %d, dead ends %.0f%%, needs %s\n",
                   out.size() + 1, t, m.par, m.winningFirstMoves, m.firstMoves, 100 * m.deadShare(),
                   mechanicNames(m.needed()).c_str());
    out.push_back({levelFileText(b.field.get()), std::move(m)});
  }
  return out;
}
