// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/metrics.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>
#include <cstdint>
#include <set>
#include <tuple>

#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"
#include "solve/search.h"
#include "solve/solution.h"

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

// What the search of every position tells: the dead ends, the openings that
// win and lose, and the choices along the solution's line.
void readGraph(const solve::Search& all, LevelMetrics& m) {
  m.status = all.status();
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

// A mechanic the par does not miss may still shape the level: it forces
// another, or sets a trap. Only the mechanics the par needs are asked after,
// so no two can prop each other up. These searches run in one go: they come
// only for a mechanic the par calls idle, which a finished level should not
// have.
void widenChecks(const playField& start, const SolveLimits& limits, const std::atomic<bool>* cancel,
                 LevelMetrics& m) {
  const levelInfo_t& info = *start.levelInfo;
  SolveLimits quiet = limits;
  quiet.writeSolution = false;
  unsigned byPar = 0;
  for (const MechanicCheck& c : m.checks) byPar |= c.needed ? c.mechanic : 0;
  for (MechanicCheck& c : m.checks) {
    c.reason = !c.needed ? NeedReason::None
               : c.status == SolveStatus::NoSolution ? NeedReason::Unsolvable : NeedReason::Par;
    if (m.par < 0 || c.needed || c.status != SolveStatus::Solved) continue;
    for (unsigned other : ALL_MECHANICS) {
      if (other == c.mechanic || !(byPar & other)) continue;
      LevelCopy neither = withoutMechanic(start, info, c.mechanic | other);
      SolveResult r = solveLevel(*neither.field, *neither.info, quiet, cancel);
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
    solve::SearchConfig cfg;
    cfg.limits = quiet;
    cfg.limits.maxPushes = std::min(quiet.maxPushes, c.par + 2 * MECHANIC_MARGIN);
    cfg.limits.maxMegabytes = std::max(1L, quiet.maxMegabytes * 3 / 4);
    cfg.stopAtWin = false;
    cfg.keepEdges = true;
    solve::Search all(*without.field, *without.info, cfg);
    all.run(cancel);
    LevelMetrics w;
    readGraph(all, w);
    for (const Opening& o : m.losingOpenings)
      if (std::binary_search(w.safeOpenings.begin(), w.safeOpenings.end(), o)) c.trapped.push_back(openingText(o));
    if (!c.trapped.empty()) c.reason = NeedReason::Trap;
  }
  for (MechanicCheck& c : m.checks) c.needed = c.reason != NeedReason::None;
}

}  // namespace

struct MeasureTask::Impl {
  enum class Stage { Solve, All, Mechanics, Done };
  Sim start;  // the caller's board, copied
  SolveLimits limits;
  std::chrono::steady_clock::time_point t0;
  bool begun = false;
  Stage stage = Stage::Solve;
  LevelMetrics m;
  std::unique_ptr<SolveTask> task;         // the solve of this stage
  std::unique_ptr<solve::Search> all;      // the search of every position
  LevelCopy without;                       // the level the mechanic check solves
  std::size_t mechanic = 0;                // of ALL_MECHANICS, being checked

  // The time bound is for the whole measure: each search gets what is left.
  SolveLimits left(SolveLimits lim) const {
    if (limits.maxSeconds > 0)
      lim.maxSeconds = std::max(
          0.001, limits.maxSeconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return lim;
  }
  // Starts the check of the next present mechanic, if any.
  void nextMechanic() {
    const playField& pf = *start.field();
    for (; mechanic < std::size(ALL_MECHANICS); ++mechanic) {
      const unsigned mech = ALL_MECHANICS[mechanic];
      if (!(m.mechanics & mech)) continue;
      without = withoutMechanic(pf, *pf.levelInfo, mech);
      SolveLimits lim = left(limits);
      lim.writeSolution = false;
      task = std::make_unique<SolveTask>(*without.field, *without.info, lim);
      stage = Stage::Mechanics;
      return;
    }
    task.reset();
    without = LevelCopy();
    stage = Stage::Done;
  }
};

MeasureTask::MeasureTask(const playField& start, const levelInfo_t& info, const SolveLimits& limits)
    : impl_(std::make_unique<Impl>()) {
  impl_->start = Sim::fromField(start, info);
  impl_->limits = limits;
  impl_->m.mechanics = mechanicsOf(start, info);
}

MeasureTask::~MeasureTask() = default;

bool MeasureTask::advance(const std::atomic<bool>* cancel, long slice) {
  Impl& im = *impl_;
  LevelMetrics& m = im.m;
  const playField& pf = *im.start.field();
  if (!im.begun) {
    im.begun = true;
    im.t0 = std::chrono::steady_clock::now();
    im.task = std::make_unique<SolveTask>(pf, *pf.levelInfo, im.limits);
  }
  for (;;) {
    switch (im.stage) {
      case Impl::Stage::Solve: {
        if (!im.task->advance(cancel, slice)) return false;
        m.solution = im.task->result();
        im.task.reset();
        if (m.solution.status == SolveStatus::Solved) m.par = static_cast<int>(m.solution.pushes.size());
        // A search that stopped at its time, its memory or a cancel would only stop
        // there again with every position kept.
        const SolveBound stop = m.solution.stats.bound;
        if (m.solution.status == SolveStatus::GaveUp &&
            (stop == SolveBound::Seconds || stop == SolveBound::Memory || stop == SolveBound::Cancelled)) {
          m.status = SolveStatus::GaveUp;
          im.stage = Impl::Stage::Done;
          return true;
        }
        solve::SearchConfig cfg;
        cfg.limits = im.left(im.limits);
        // The walk back from the wins below needs a third as much again.
        cfg.limits.maxMegabytes = std::max(1L, im.limits.maxMegabytes * 3 / 4);
        cfg.stopAtWin = false;
        cfg.keepEdges = true;
        im.all = std::make_unique<solve::Search>(pf, *pf.levelInfo, cfg);
        im.stage = Impl::Stage::All;
        break;
      }
      case Impl::Stage::All:
        if (!im.all->advance(cancel, slice)) return false;
        readGraph(*im.all, m);
        im.all.reset();
        im.nextMechanic();
        break;
      case Impl::Stage::Mechanics: {
        if (!im.task->advance(cancel, slice)) return false;
        const SolveResult& r = im.task->result();
        MechanicCheck c;
        c.mechanic = ALL_MECHANICS[im.mechanic];
        c.status = r.status;
        if (r.status == SolveStatus::Solved) c.par = static_cast<int>(r.pushes.size());
        if (r.status == SolveStatus::NoSolution) c.needed = true;
        else if (r.status == SolveStatus::Solved && m.par >= 0)
          c.needed = c.mechanic == MECH_GLUE ? c.par <= m.par - MECHANIC_MARGIN || c.par >= m.par + MECHANIC_MARGIN
                                             : c.par >= m.par + MECHANIC_MARGIN;
        m.checks.push_back(c);
        ++im.mechanic;
        im.nextMechanic();
        if (im.stage == Impl::Stage::Done) widenChecks(pf, im.left(im.limits), cancel, m);
        break;
      }
      case Impl::Stage::Done: return true;
    }
  }
}

bool MeasureTask::finished() const { return impl_->stage == Impl::Stage::Done; }

const LevelMetrics& MeasureTask::metrics() const { return impl_->m; }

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

LevelMetrics measureLevel(const playField& start, const levelInfo_t& info, const SolveLimits& limits,
                          const std::atomic<bool>* cancel) {
  MeasureTask task(start, info, limits);
  task.advance(cancel, LONG_MAX);
  return task.metrics();
}
