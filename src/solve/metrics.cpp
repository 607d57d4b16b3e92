// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/metrics.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>

#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"
#include "solve/search.h"

namespace {

constexpr unsigned ALL_MECHANICS[] = {MECH_ONEWAY, MECH_LIFT, MECH_PLATFORM, MECH_GLUE, MECH_TELEPORT};
constexpr uint32_t NO_LINE = UINT32_MAX;

unsigned mechanicOfType(int type) {
  switch (type) {
    case ONEWAYLEFT:
    case ONEWAYRIGHT: return MECH_ONEWAY;
    case MOVERVERT: return MECH_LIFT;
    case MOVERHORIZ: return MECH_PLATFORM;
    case GLUE: return MECH_GLUE;
    default: return 0;
  }
}

}  // namespace

const char* mechanicName(unsigned m) {
  switch (m) {
    case MECH_ONEWAY: return "oneway";
    case MECH_LIFT: return "lift";
    case MECH_PLATFORM: return "platform";
    case MECH_GLUE: return "glue";
    case MECH_TELEPORT: return "teleport";
    default: return "?";
  }
}

std::string mechanicNames(unsigned set) {
  std::string out;
  for (unsigned m : ALL_MECHANICS)
    if (set & m) out += (out.empty() ? "" : "+") + std::string(mechanicName(m));
  return out.empty() ? "-" : out;
}

unsigned mechanicByName(const std::string& name) {
  for (unsigned m : ALL_MECHANICS)
    if (name == mechanicName(m)) return m;
  return 0;
}

unsigned mechanicsOf(const playField& pf, const levelInfo_t& info) {
  unsigned set = 0;
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (const brickType* b = pf.board[x][y]; b && b != pf.blocker) set |= mechanicOfType(b->type);
  if (pf.movingList)
    for (listItem* it = pf.movingList->next; it; it = it->next) set |= mechanicOfType(listData<brickType>(it)->type);
  if (info.teleList && info.teleList->next) set |= MECH_TELEPORT;
  return set;
}

LevelCopy withoutMechanic(const playField& pf, const levelInfo_t& info, unsigned mechanics) {
  LevelCopy c;
  c.info = copyLevelInfo(info);
  c.field = std::make_unique<playField>(pf);
  c.field->listener = nullptr;
  c.field->levelInfo = c.info.get();
  playField& f = *c.field;
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y) {
      brickType* b = f.board[x][y];
      if (b && b != f.blocker && (mechanicOfType(b->type) & mechanics)) {
        delete b;
        f.board[x][y] = mkBrick(STDWALL, x, y);
      }
    }
  if (mechanics & MECH_TELEPORT) {
    while (listItem* it = c.info->teleList->next) {
      telePort_t* t = listData<telePort_t>(it);
      if (onBoard(t->sx, t->sy) && !f.board[t->sx][t->sy]) f.board[t->sx][t->sy] = mkBrick(STDWALL, t->sx, t->sy);
      teleRemoveFromList(c.info->teleList, t->sx, t->sy);
    }
  }
  boardSetWalls(&f);
  return c;
}

int countRuns(const std::vector<SolvePush>& line) {
  int runs = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const SolvePush& p = line[i];
    const bool continues = i > 0 && p.waits == 0 && p.dir == line[i - 1].dir && p.x == line[i - 1].x + p.dir &&
                           p.y >= line[i - 1].y;
    runs += continues ? 0 : 1;
  }
  return runs;
}

int suggestedTimeLimit(int par, int runs, int choices) {
  if (par < 0) return 0;
  // A player reads the board before the first push, walks the cursor to
  // each brick a run starts with, and stops to think where a wrong push
  // loses; the pushes inside a run cost only a press each.
  const int seconds = 12 + 4 * runs + (par - runs) + 3 * choices;
  const int rounded = (seconds + 4) / 5 * 5;
  return std::max(30, rounded);
}

LevelMetrics measureLevel(const playField& start, const levelInfo_t& info, const SolveLimits& limits,
                          const std::atomic<bool>* cancel) {
  LevelMetrics m;
  m.mechanics = mechanicsOf(start, info);
  m.solution = solveLevel(start, info, limits, cancel);
  if (m.solution.status == SolveStatus::Solved) m.par = static_cast<int>(m.solution.pushes.size());

  solve::SearchConfig cfg;
  cfg.limits = limits;
  cfg.stopAtWin = false;
  cfg.keepEdges = true;
  solve::Search all(start, info, cfg);
  m.status = all.run(cancel);
  const auto& nodes = all.nodes();
  const auto& edges = all.edges();
  m.states = static_cast<long>(nodes.size());

  // Positions from which a win remains: walk the transitions backwards from the wins.
  std::vector<char> canWin(nodes.size(), 0);
  std::vector<std::vector<uint32_t>> into(nodes.size());
  std::vector<uint32_t> todo;
  for (const solve::Edge& e : edges) {
    if (e.to == solve::WIN_NODE) {
      if (!canWin[e.from]) todo.push_back(e.from);
      canWin[e.from] = 1;
    } else if (e.to < nodes.size()) {
      into[e.to].push_back(e.from);
    }
  }
  while (!todo.empty()) {
    uint32_t n = todo.back();
    todo.pop_back();
    for (uint32_t p : into[n])
      if (!canWin[p]) {
        canWin[p] = 1;
        todo.push_back(p);
      }
  }
  for (char w : canWin) m.deadStates += w ? 0 : 1;

  using MoveKey = std::tuple<int, int, int>;
  std::set<MoveKey> all_, winning, losing;
  for (const solve::Edge& e : edges) {
    if (e.kind != solve::EdgeKind::Push || nodes[e.from].depth != 0) continue;
    MoveKey k{e.x, e.y, e.dir};
    bool wins = e.to == solve::WIN_NODE || (e.to < nodes.size() && canWin[e.to]);
    all_.insert(k);
    if (wins) winning.insert(k);
    else if (e.from == 0) losing.insert(k);
  }
  m.runs = countRuns(m.solution.pushes);
  // The solution's line through the graph: at each position it pushes from,
  // a choice is a push beside it that leaves no win.
  if (m.par > 0) {
    std::vector<std::vector<uint32_t>> out(nodes.size());
    for (uint32_t i = 0; i < edges.size(); ++i)
      if (edges[i].from < nodes.size()) out[edges[i].from].push_back(i);
    uint32_t at = 0;
    for (const SolvePush& p : m.solution.pushes) {
      for (int w = 0; w < p.waits && at < nodes.size(); ++w) {
        uint32_t next = NO_LINE;
        for (uint32_t e : out[at])
          if (edges[e].kind == solve::EdgeKind::Wait) next = edges[e].to;
        at = next;
      }
      if (at >= nodes.size()) break;
      uint32_t next = NO_LINE;
      bool losing = false;
      for (uint32_t e : out[at]) {
        const solve::Edge& ed = edges[e];
        if (ed.kind != solve::EdgeKind::Push) continue;
        if (ed.x == p.x && ed.y == p.y && ed.dir == p.dir) next = ed.to;
        else if (ed.to != solve::WIN_NODE && (ed.to >= nodes.size() || !canWin[ed.to])) losing = true;
      }
      m.choices += losing ? 1 : 0;
      at = next;
    }
  }

  m.firstMoves = static_cast<int>(all_.size());
  m.winningFirstMoves = static_cast<int>(winning.size());
  m.losingFirstMoves = static_cast<int>(losing.size());

  for (unsigned mech : ALL_MECHANICS) {
    if (!(m.mechanics & mech)) continue;
    MechanicCheck c;
    c.mechanic = mech;
    LevelCopy without = withoutMechanic(start, info, mech);
    SolveLimits lim = limits;
    lim.writeSolution = false;
    SolveResult r = solveLevel(*without.field, *without.info, lim, cancel);
    c.status = r.status;
    if (r.status == SolveStatus::Solved) c.par = static_cast<int>(r.pushes.size());
    if (r.status == SolveStatus::NoSolution) c.needed = true;
    else if (r.status == SolveStatus::Solved && m.par >= 0)
      c.needed = mech == MECH_GLUE ? c.par <= m.par - MECHANIC_MARGIN || c.par >= m.par + MECHANIC_MARGIN
                                   : c.par >= m.par + MECHANIC_MARGIN;
    m.checks.push_back(c);
  }
  return m;
}
