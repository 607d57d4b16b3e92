// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/metrics.h"

#include <algorithm>
#include <chrono>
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

namespace {

using Clock = std::chrono::steady_clock;

// The limits with the time bound cut to what is left of the whole measure's.
SolveLimits leftOf(const SolveLimits& limits, Clock::time_point t0) {
  SolveLimits lim = limits;
  if (limits.maxSeconds > 0)
    lim.maxSeconds = std::max(0.001, limits.maxSeconds - std::chrono::duration<double>(Clock::now() - t0).count());
  return lim;
}

// Everything but the mechanics' checks.
LevelMetrics measurePositions(const playField& start, const levelInfo_t& info, const SolveLimits& limits,
                              const std::atomic<bool>* cancel, Clock::time_point t0) {
  LevelMetrics m;
  m.mechanics = mechanicsOf(start, info);
  auto left = [&](const SolveLimits& lim) { return leftOf(lim, t0); };
  m.solution = solveLevel(start, info, limits, cancel);
  if (m.solution.status == SolveStatus::Solved) m.par = static_cast<int>(m.solution.pushes.size());
  // A search that stopped at its time, its memory or a cancel would only stop
  // there again with every position kept.
  const SolveBound stop = m.solution.stats.bound;
  if (m.solution.status == SolveStatus::GaveUp &&
      (stop == SolveBound::Seconds || stop == SolveBound::Memory || stop == SolveBound::Cancelled)) {
    m.status = SolveStatus::GaveUp;
    return m;
  }

  solve::SearchConfig cfg;
  cfg.limits = left(limits);
  // The walk back from the wins below needs a third as much again.
  cfg.limits.maxMegabytes = std::max(1L, limits.maxMegabytes * 3 / 4);
  cfg.stopAtWin = false;
  cfg.keepEdges = true;
  solve::Search all(start, info, cfg);
  m.status = all.run(cancel);
  const auto& nodes = all.nodes();
  const auto& edges = all.edges();
  m.states = static_cast<long>(nodes.size());

  // Positions from which a win remains: walk the transitions backwards from
  // the wins, through a compact index of the transitions into each position.
  std::vector<char> canWin(nodes.size(), 0);
  std::vector<uint32_t> firstInto(nodes.size() + 1, 0);
  for (const solve::Edge& e : edges)
    if (e.to < nodes.size()) ++firstInto[e.to + 1];
  for (std::size_t i = 0; i < nodes.size(); ++i) firstInto[i + 1] += firstInto[i];
  std::vector<uint32_t> into(firstInto.back());
  {
    std::vector<uint32_t> fill(firstInto.begin(), firstInto.end() - 1);
    for (const solve::Edge& e : edges)
      if (e.to < nodes.size()) into[fill[e.to]++] = e.from;
  }
  std::vector<uint32_t> todo;
  for (const solve::Edge& e : edges)
    if (e.to == solve::WIN_NODE) {
      if (!canWin[e.from]) todo.push_back(e.from);
      canWin[e.from] = 1;
    }
  while (!todo.empty()) {
    uint32_t n = todo.back();
    todo.pop_back();
    for (uint32_t i = firstInto[n]; i < firstInto[n + 1]; ++i) {
      const uint32_t p = into[i];
      if (!canWin[p]) {
        canWin[p] = 1;
        todo.push_back(p);
      }
    }
  }
  for (char w : canWin) m.deadStates += w ? 0 : 1;

  using MoveKey = std::tuple<int, int, int>;
  std::set<MoveKey> all_, winning, losing, safe;
  for (const solve::Edge& e : edges) {
    if (e.kind != solve::EdgeKind::Push || nodes[e.from].depth != 0) continue;
    MoveKey k{e.x, e.y, e.dir};
    bool wins = e.to == solve::WIN_NODE || (e.to < nodes.size() && canWin[e.to]);
    all_.insert(k);
    if (wins) winning.insert(k);
    else if (e.from == 0) losing.insert(k);
    if (wins && e.from == 0) safe.insert(k);
  }
  m.runs = countRuns(m.solution.pushes);
  // The solution's line through the graph: at each position it pushes from,
  // a choice is a push beside it that leaves no win.
  if (m.par > 0) {
    // The transitions out of each position, as ranges of one index.
    std::vector<uint32_t> firstOut(nodes.size() + 1, 0);
    for (const solve::Edge& e : edges)
      if (e.from < nodes.size()) ++firstOut[e.from + 1];
    for (std::size_t i = 0; i < nodes.size(); ++i) firstOut[i + 1] += firstOut[i];
    std::vector<uint32_t> outOf(firstOut.back());
    {
      std::vector<uint32_t> fill(firstOut.begin(), firstOut.end() - 1);
      for (uint32_t i = 0; i < edges.size(); ++i)
        if (edges[i].from < nodes.size()) outOf[fill[edges[i].from]++] = i;
    }
    auto out = [&](uint32_t n) {
      return std::vector<uint32_t>(outOf.begin() + firstOut[n], outOf.begin() + firstOut[n + 1]);
    };
    uint32_t at = 0;
    for (const SolvePush& p : m.solution.pushes) {
      for (int w = 0; w < p.waits && at < nodes.size(); ++w) {
        uint32_t next = NO_LINE;
        for (uint32_t e : out(at))
          if (edges[e].kind == solve::EdgeKind::Wait) next = edges[e].to;
        at = next;
      }
      if (at >= nodes.size()) break;
      uint32_t next = NO_LINE;
      bool losing = false;
      for (uint32_t e : out(at)) {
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
  for (const MoveKey& k : losing) m.losingOpenings.push_back({std::get<0>(k), std::get<1>(k), std::get<2>(k)});
  for (const MoveKey& k : safe) m.safeOpenings.push_back({std::get<0>(k), std::get<1>(k), std::get<2>(k)});
  return m;
}

// Whether a level of par `par` still needs `mech` when its copy without it
// solves as `without` does.
bool parNeeds(unsigned mech, int par, const SolveResult& without) {
  if (without.status == SolveStatus::NoSolution) return true;
  if (without.status != SolveStatus::Solved || par < 0) return false;
  const int p = static_cast<int>(without.pushes.size());
  return p >= par + MECHANIC_MARGIN || (mech == MECH_GLUE && p <= par - MECHANIC_MARGIN);
}

std::string openingText(const Opening& o) {
  return std::to_string(o.x) + " " + std::to_string(o.y) + (o.dir < 0 ? " L" : " R");
}

}  // namespace

LevelMetrics measureLevel(const playField& start, const levelInfo_t& info, const SolveLimits& limits,
                          const std::atomic<bool>* cancel) {
  // The time bound is for the whole measure: each search gets what is left.
  const auto t0 = Clock::now();
  LevelMetrics m = measurePositions(start, info, limits, cancel, t0);
  if (m.status == SolveStatus::GaveUp && m.states == 0) return m;
  SolveLimits quiet = limits;
  quiet.writeSolution = false;

  for (unsigned mech : ALL_MECHANICS) {
    if (!(m.mechanics & mech)) continue;
    MechanicCheck c;
    c.mechanic = mech;
    LevelCopy without = withoutMechanic(start, info, mech);
    SolveResult r = solveLevel(*without.field, *without.info, leftOf(quiet, t0), cancel);
    c.status = r.status;
    if (r.status == SolveStatus::Solved) c.par = static_cast<int>(r.pushes.size());
    if (parNeeds(mech, m.par, r)) c.reason = r.status == SolveStatus::NoSolution ? NeedReason::Unsolvable : NeedReason::Par;
    m.checks.push_back(c);
  }

  // A mechanic the par does not miss may still shape the level. Only the
  // mechanics the par needs are asked after, so no two can prop each other up.
  unsigned byPar = 0;
  for (const MechanicCheck& c : m.checks) byPar |= c.reason != NeedReason::None ? c.mechanic : 0;
  for (MechanicCheck& c : m.checks) {
    if (m.par < 0 || c.reason != NeedReason::None || c.status != SolveStatus::Solved) continue;
    for (unsigned other : ALL_MECHANICS) {
      if (other == c.mechanic || !(byPar & other)) continue;
      LevelCopy neither = withoutMechanic(start, info, c.mechanic | other);
      SolveResult r = solveLevel(*neither.field, *neither.info, leftOf(quiet, t0), cancel);
      if (r.status == SolveStatus::GaveUp) continue;
      if (!parNeeds(other, c.par, r)) c.forces |= other;
    }
    if (c.forces) {
      c.reason = NeedReason::Forces;
      continue;
    }
    // Losing is only proven by a search that saw every position; a win
    // found without the mechanic holds even when that search was cut short,
    // so that search looks no deeper than a line a little past its par.
    if (m.losingOpenings.empty() || m.status != SolveStatus::Solved) continue;
    LevelCopy without = withoutMechanic(start, info, c.mechanic);
    SolveLimits shallow = quiet;
    shallow.maxPushes = std::min(quiet.maxPushes, c.par + 2 * MECHANIC_MARGIN);
    LevelMetrics w = measurePositions(*without.field, *without.info, shallow, cancel, t0);
    for (const Opening& o : m.losingOpenings)
      if (std::binary_search(w.safeOpenings.begin(), w.safeOpenings.end(), o)) c.trapped.push_back(openingText(o));
    if (!c.trapped.empty()) c.reason = NeedReason::Trap;
  }
  for (MechanicCheck& c : m.checks) c.needed = c.reason != NeedReason::None;
  return m;
}

std::string needText(const MechanicCheck& c) {
  std::string out = c.needed ? "needed" : "NOT needed";
  out += " (without: ";
  out += c.status == SolveStatus::Solved ? "par " + std::to_string(c.par)
         : c.status == SolveStatus::NoSolution ? "unsolvable" : "?";
  if (c.forces) {
    std::string names = mechanicNames(c.forces);
    std::replace(names.begin(), names.end(), '+', ' ');
    out += "; " + names + (names.find(' ') == std::string::npos ? " is" : " are") + " no longer needed";
  }
  if (!c.trapped.empty()) {
    out += "; no longer lose at once:";
    for (const std::string& t : c.trapped) out += " " + t;
  }
  return out + ")";
}
