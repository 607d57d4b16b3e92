// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/solver.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <thread>

#include "core/board.h"
#include "core/levels.h"
#include "solve/search.h"

namespace {

using solve::Edge;
using solve::EdgeKind;

// A mover coming to rest in a cell: what an await line waits for.
struct Arrival {
  int x, y, type;
};

// One push of the line as it was played from the start: the frame it was
// made in, what arrived at each wait before it, and the board once it had
// settled after it (none after the winning push).
struct Played {
  int x = 0, y = 0, dir = 0;
  int frame = 0;
  std::vector<std::vector<Arrival>> waits;
  std::vector<uint8_t> settled;
  int settledFrame = 0;
};

std::vector<int> restingMoverCells(const playField& pf) {
  std::vector<int> out;
  for (int y = 0; y < BOARD_SIZE; ++y)
    for (int x = 0; x < BOARD_SIZE; ++x) {
      brickType* o = pf.board[x][y];
      if (o && o != pf.blocker && isMover(o) && o->moveXspeed == 0 && o->moveYspeed == 0)
        out.push_back((y * BOARD_SIZE + x) * 32 + o->type);
    }
  return out;
}

// Plays the line from the start as the search did, noting what the written
// form needs. False when it does not win (which would be a fault).
bool playLine(const Sim& start, const std::vector<Edge>& line, const SolveLimits& lim, bool movers,
              std::vector<Played>& out, int& wonFrame) {
  Sim s = start.clone();
  if (!solve::settleSim(s, lim.settleFrames, movers)) {
    wonFrame = s.frame();
    return s.lastResult() == RULES_CLEARED && line.size() == 1;
  }
  std::vector<std::vector<Arrival>> waits;
  for (const Edge& e : line) {
    if (e.kind == EdgeKind::Wait) {
      std::vector<int> before = restingMoverCells(*s.field());
      std::vector<Arrival> arrivals;
      for (int i = 0; i < lim.moverHorizon; ++i) {
        s.step();
        if (s.ended()) break;
        std::vector<int> now = restingMoverCells(*s.field());
        arrivals.clear();
        for (int m : now)
          if (!std::binary_search(before.begin(), before.end(), m))
            arrivals.push_back({(m / 32) % BOARD_SIZE, (m / 32) / BOARD_SIZE, m % 32});
        before = std::move(now);
        if (s.calmFrames() >= 1 && (!arrivals.empty() || s.calmFrames() == 1)) break;
      }
      waits.push_back(arrivals);
      continue;
    }
    Played p;
    p.x = e.x, p.y = e.y, p.dir = e.dir;
    p.frame = s.frame();
    p.waits = std::move(waits);
    waits.clear();
    if (!pushNow(s.field(), e.x, e.y, e.dir)) return false;
    s.step();
    if (e.to != solve::WIN_NODE) {
      if (!solve::settleSim(s, lim.settleFrames, movers)) return false;
      solve::encodeBoard(*s.field(), p.settled);
      p.settledFrame = s.frame();
    }
    out.push_back(std::move(p));
  }
  // The last move may be a wait that wins, or the board may still run on.
  for (int i = 0; i < lim.settleFrames + lim.moverHorizon && !s.ended(); ++i) s.step();
  wonFrame = s.frame();
  return s.lastResult() == RULES_CLEARED;
}

// The line as solution lines, written as plainly as the checker's reading
// allows. A written form of a push is taken when the board settles after it
// as it did in the search, or, for the last push, when it wins; a plain push
// may come a little earlier than the search's, and the rest follows from
// there. Without plain, every push that does not come at once is timed by a
// wait or await line.
std::vector<Move> writeLine(const Sim& start, const std::vector<Played>& line, const SolveLimits& lim, bool movers,
                            bool plain) {
  std::vector<Move> out;
  Sim cur = start.clone();
  int early = 0;  // frames the written form is ahead of the search
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Played& st = line[i];
    const bool last = i + 1 == line.size();
    Move push;
    push.x = st.x, push.y = st.y, push.dir = st.dir;
    Move wait;
    wait.kind = Move::WAIT, wait.n = st.frame - early - cur.frame();
    std::vector<std::vector<Move>> tries;
    if (plain || wait.n <= 0) tries.push_back({push});
    bool awaitable = !st.waits.empty();
    std::vector<Move> awaits;
    for (const auto& w : st.waits) {
      if (w.empty()) {
        awaitable = false;
        break;
      }
      Move aw;
      aw.kind = Move::AWAIT, aw.x = w[0].x, aw.y = w[0].y, aw.type = w[0].type;
      awaits.push_back(aw);
    }
    if (awaitable) {
      awaits.push_back(push);
      tries.push_back(awaits);
    }
    if (wait.n > 0) tries.push_back({wait, push});
    bool written = false;
    for (const auto& t : tries) {
      Sim c = cur.clone();
      bool ok = true;
      for (const Move& m : t) ok = ok && applyMove(c, m) == MoveOutcome::DONE;
      if (!ok) continue;
      Sim after = c.clone();
      if (!last) {
        std::vector<uint8_t> bytes;
        if (!solve::settleSim(after, lim.settleFrames, movers) || !solve::encodeBoard(*after.field(), bytes) ||
            bytes != st.settled)
          continue;
        early = st.settledFrame - after.frame();
      } else if (!checkMoves(after, {}).won) {
        continue;
      }
      out.insert(out.end(), t.begin(), t.end());
      cur = std::move(c);
      written = true;
      break;
    }
    if (!written) return {};
  }
  return out;
}

std::string pushWord(int n) { return std::to_string(n) + (n == 1 ? " push" : " pushes"); }

std::string megabytes(long bytes) { return std::to_string((bytes + 512 * 1024) / (1024 * 1024)) + " MB"; }

// Which bound stopped the search, with its figure and how far it got.
std::string boundText(const SolveStats& st, const SolveLimits& lim) {
  std::string why;
  switch (st.bound) {
    case SolveBound::Memory: why = megabytes(lim.maxMegabytes * 1024 * 1024) + " of memory"; break;
    case SolveBound::Seconds: {
      char buf[48];
      std::snprintf(buf, sizeof buf, "%.0f s", lim.maxSeconds);
      why = buf;
      break;
    }
    case SolveBound::States: why = std::to_string(lim.maxStates) + " positions"; break;
    case SolveBound::Pushes: why = "lines of " + pushWord(lim.maxPushes); break;
    case SolveBound::None:
    case SolveBound::Cancelled: why = "?"; break;
  }
  return why + " (" + std::to_string(st.states) + " positions, " + megabytes(st.bytes) + " held, " +
         pushWord(st.depth) + " searched in full)";
}

// The answer of a search that has ended, its line played and written from start.
SolveResult resultOf(const solve::Search& search, const playField& start, const levelInfo_t& info,
                     const SolveLimits& limits) {
  SolveResult res;
  res.status = search.status();
  res.stats = search.stats();
  if (res.status == SolveStatus::NoSolution) {
    res.message = "no solution";
    return res;
  }
  if (res.status == SolveStatus::NeverAtRest) {
    res.message = search.startUnsettled() ? "never comes to rest: the board keeps moving from the start"
                                          : "never comes to rest: no win found, and some pushes leave the board moving for good";
    return res;
  }
  if (res.status == SolveStatus::GaveUp) {
    res.message = res.stats.cancelled ? "gave up: cancelled" : "gave up at the bounds: " + boundText(res.stats, limits);
    return res;
  }
  std::vector<Edge> line;
  if (!search.startWon()) line = search.winningLine();
  int waits = 0;
  for (const Edge& e : line) {
    if (e.kind == EdgeKind::Wait) {
      ++waits;
      continue;
    }
    res.pushes.push_back(SolvePush{e.x, e.y, e.dir, waits});
    waits = 0;
  }
  res.message = "solved in " + pushWord(static_cast<int>(res.pushes.size()));
  const bool movers = solve::hasMovers(start);
  Sim sim = Sim::fromField(start, info);
  std::vector<Played> played;
  if (!playLine(sim, line.empty() ? std::vector<Edge>{Edge{0, solve::WIN_NODE, EdgeKind::Wait, 0, 0, 0}} : line,
                limits, movers, played, res.frames)) {
    res.message += "; but the line does not replay";
    return res;
  }
  if (!limits.writeSolution) return res;
  constexpr int SLACK = 25;  // frames a player's push may come late
  auto holds = [&](const std::vector<Move>& moves, int slack) {
    Sim c = sim.clone();
    return checkMoves(c, moves, slack).won;
  };
  res.written = writeLine(sim, played, limits, movers, true);
  if (holds(res.written, 0) && !holds(res.written, SLACK)) {
    std::vector<Move> timed = writeLine(sim, played, limits, movers, false);
    if (holds(timed, 0)) res.written = timed;
  }
  if (!holds(res.written, 0)) {
    res.written.clear();
    res.message += "; no written form wins";
  } else if (!holds(res.written, SLACK)) {
    res.message += "; its written form fails when an untimed push comes " + std::to_string(SLACK) + " frames late";
  }
  return res;
}

}  // namespace

struct SolveTask::Impl {
  Sim start;  // the caller's board, copied: the line is played from it once found
  SolveLimits limits;
  std::unique_ptr<solve::Search> search;
  SolveResult result;
  bool finished = false;
};

SolveTask::SolveTask(const playField& start, const levelInfo_t& info, const SolveLimits& limits)
    : impl_(std::make_unique<Impl>()) {
  impl_->start = Sim::fromField(start, info);
  impl_->limits = limits;
  solve::SearchConfig cfg;
  cfg.limits = limits;
  impl_->search = std::make_unique<solve::Search>(*impl_->start.field(), *impl_->start.field()->levelInfo, cfg);
}

SolveTask::~SolveTask() = default;

bool SolveTask::advance(const std::atomic<bool>* cancel, long slice) {
  Impl& im = *impl_;
  if (im.finished) return true;
  if (!im.search->advance(cancel, slice)) return false;
  im.result = resultOf(*im.search, *im.start.field(), *im.start.field()->levelInfo, im.limits);
  im.search.reset();
  im.finished = true;
  return true;
}

bool SolveTask::finished() const { return impl_->finished; }

const SolveResult& SolveTask::result() const { return impl_->result; }

namespace {

SolveResult solveSim(const playField& start, const levelInfo_t& info, const SolveLimits& limits,
                     const std::atomic<bool>* cancel) {
  SolveTask task(start, info, limits);
  task.advance(cancel, LONG_MAX);
  return task.result();
}

}  // namespace

const char* solveStatusName(SolveStatus s) {
  switch (s) {
    case SolveStatus::Solved: return "solved";
    case SolveStatus::NoSolution: return "no solution";
    case SolveStatus::NeverAtRest: return "never comes to rest";
    case SolveStatus::GaveUp: break;
  }
  return "gave up";
}

int solveThreadsLeavingACore() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, cores - 1);
}

SolveResult solveLevel(const playField& start, const levelInfo_t& info, const SolveLimits& limits,
                       const std::atomic<bool>* cancel) {
  return solveSim(start, info, limits, cancel);
}

SolveResult solveFromBoard(const playField& current, const SolveLimits& limits, const std::atomic<bool>* cancel) {
  levelInfo_t none;
  return solveSim(current, current.levelInfo ? *current.levelInfo : none, limits, cancel);
}

SolveResult solveLevelFile(const std::string& levelFile, const SolveLimits& limits, const std::atomic<bool>* cancel) {
  Sim sim;
  std::string err;
  if (!sim.load(levelFile, err)) {
    SolveResult r;
    r.message = err;
    return r;
  }
  return solveSim(*sim.field(), *sim.field()->levelInfo, limits, cancel);
}

std::string writtenSolutionText(const SolveResult& r) {
  std::string out;
  for (const Move& m : r.written) out += formatMove(m) + "\n";
  return out;
}
