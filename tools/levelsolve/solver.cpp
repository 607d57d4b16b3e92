#include "solver.h"

#include <array>
#include <deque>
#include <unordered_set>

#include "core/board.h"

namespace {

// A mover coming to rest in a cell: what an await line waits for.
struct Arrival {
  int x, y, type;
};

// One push of the found path: the frame it happens in, the arrivals that
// happened in that same frame (for writing it as an await), and the board
// and frame once it has settled after the push (no board for the winning
// push), for telling that a written form plays the same.
struct Step {
  int frame = 0;
  int x = 0, y = 0, dir = 0;
  std::vector<Arrival> arrivals;
  std::size_t settledBoard = 0;
  int settledFrame = 0;
};

struct Node {
  Sim sim;  // dropped once the node is expanded
  int parent = -1;
  int depth = 0;
  Step step;
};

bool hasMovers(const Sim& s) {
  playField* pf = s.field();
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (isMover(pf->board[x][y])) return true;
  for (listItem* it = pf->movingList->next; it; it = it->next)
    if (isMover(listData<brickType>(it))) return true;
  return false;
}

// Runs until the bricks have settled (movers may go on); false when that
// did not happen within limit frames or the level ended on the way. With
// movers a single calm frame will do: a brick riding a mover rests for just
// one frame in each cell, and the player may push it there.
bool settle(Sim& s, int limit, bool movers) {
  auto done = [&] { return s.settled() || (movers && s.calmFrames() >= 1); };
  for (int i = 0; i < limit && !s.ended() && !done(); ++i) s.step();
  return !s.ended() && done();
}

// A kind with a single brick can never vanish: a dead end even while movers
// keep the rules from saying so.
bool hopeless(const Sim& s) {
  std::array<int, 11> count{};
  playField* pf = s.field();
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (brickType* b = pf->board[x][y]; b && isBrick(b)) ++count[b->type];
  for (int n : count)
    if (n == 1) return true;
  return false;
}

std::string stateKey(const Sim& s, bool exact) {
  if (exact) return stateText(s.field());
  playField* pf = s.field();
  std::string key;
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y) {
      brickType* b = pf->board[x][y];
      key += static_cast<char>(b && isBrick(b) ? b->type : 0);
    }
  return key;
}

std::size_t stateHash(const Sim& s) { return std::hash<std::string>()(stateText(s.field())); }

// The type of the mover resting in each cell, 0 where none rests.
using MoverMap = std::array<int, BOARD_SIZE * BOARD_SIZE>;
MoverMap restingMovers(const Sim& s) {
  MoverMap out{};
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y) {
      brickType* o = s.field()->board[x][y];
      if (isMover(o) && o->moveXspeed == 0 && o->moveYspeed == 0) out[x * BOARD_SIZE + y] = o->type;
    }
  return out;
}

// The moments from a settled board at which the player may push: now, and
// whenever a mover comes to rest within the horizon.
struct WaitPoint {
  Sim sim;
  std::vector<Arrival> arrivals;
};
std::vector<WaitPoint> waitPoints(const Sim& s, int horizon) {
  std::vector<WaitPoint> out;
  out.push_back({s.clone(), {}});
  if (!hasMovers(s)) return out;
  Sim run = s.clone();
  MoverMap before = restingMovers(run);
  for (int i = 0; i < horizon && !run.ended(); ++i) {
    run.step();
    MoverMap now = restingMovers(run);
    std::vector<Arrival> arrivals;
    for (int c = 0; c < BOARD_SIZE * BOARD_SIZE; ++c)
      if (now[c] && now[c] != before[c]) arrivals.push_back({c / BOARD_SIZE, c % BOARD_SIZE, now[c]});
    if (!arrivals.empty()) out.push_back({run.clone(), arrivals});
    before = now;
  }
  return out;
}

// The path as solution lines, written as plainly as the checker's reading
// allows. A written form of a push is taken when the board settles after it
// as it did in the search (a push the search made once the board had
// settled may do as well while the last bricks still fall), or, for the last
// push, when it wins. The rest of the path may then run a little earlier.
// Without plain, every push that does not come at once is timed by a wait
// or await line.
std::vector<Move> writePath(const Sim& start, const std::vector<Step>& path, bool movers, int horizon,
                            bool plain) {
  std::vector<Move> out;
  Sim cur = start.clone();
  int early = 0;  // frames the written form is ahead of the search
  for (const Step& st : path) {
    Move push;
    push.x = st.x, push.y = st.y, push.dir = st.dir;
    Move wait;
    wait.kind = Move::WAIT, wait.n = st.frame - early - cur.frame();
    std::vector<std::vector<Move>> tries;
    if (plain || wait.n <= 0) tries.push_back({push});
    for (const Arrival& a : st.arrivals) {
      Move aw;
      aw.kind = Move::AWAIT, aw.x = a.x, aw.y = a.y, aw.type = a.type;
      tries.push_back({aw, push});
      tries.push_back({aw, aw, push});
    }
    if (wait.n > 0) tries.push_back({wait, push});
    bool written = false;
    for (const auto& t : tries) {
      Sim c = cur.clone();
      bool ok = true;
      for (const Move& m : t) ok = ok && applyMove(c, m) == MoveOutcome::DONE;
      if (!ok) continue;
      Sim after = c.clone();
      if (st.settledBoard) {
        if (!settle(after, horizon, movers) || stateHash(after) != st.settledBoard) continue;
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

}  // namespace

SolveResult solveLevel(const Sim& start, const SolveOptions& opt) {
  SolveResult res;
  std::vector<Node> nodes;
  std::deque<int> queue;
  std::unordered_set<std::string> seen;
  int winner = -1;
  const bool movers = hasMovers(start);

  auto pathTo = [&](int n) {
    std::vector<Step> path;
    for (; n > 0; n = nodes[n].parent) path.insert(path.begin(), nodes[n].step);
    return path;
  };
  // A player or a replay pushes later than the earliest frame; where movers
  // make that matter, the pushes are written with their timing.
  auto holds = [&](const std::vector<Move>& moves, int slack) {
    Sim c = start.clone();
    return checkMoves(c, moves, slack);
  };
  auto finishFound = [&](int n) {
    res.moves = writePath(start, pathTo(n), movers, opt.horizon, true);
    if (opt.slack && holds(res.moves, 0).won && !holds(res.moves, opt.slack).won)
      res.moves = writePath(start, pathTo(n), movers, opt.horizon, false);
    CheckReport rep = holds(res.moves, 0);
    res.found = rep.won;
    if (!rep.won) {
      res.message = "found a path, but its written form does not win: " + rep.message;
      return;
    }
    res.message = "found with " + std::to_string(rep.pushes) + " pushes, won in frame " + std::to_string(rep.frames);
    if (opt.slack && !holds(res.moves, opt.slack).won)
      res.message += "; fails when an untimed push comes " + std::to_string(opt.slack) + " frames late";
  };

  nodes.push_back({start.clone(), -1, 0, {}});
  if (!settle(nodes[0].sim, opt.horizon, movers)) {
    res.states = 1;
    if (nodes[0].sim.lastResult() == -1) finishFound(0);
    else res.message = "the level never comes to rest on its own";
    return res;
  }
  seen.insert(stateKey(nodes[0].sim, opt.exact));
  queue.push_back(0);
  const int limit = start.frameLimit();

  while (!queue.empty() && winner < 0) {
    int n = queue.front();
    queue.pop_front();
    if (nodes[n].depth >= opt.maxDepth) continue;
    Sim here = std::move(nodes[n].sim);
    std::unordered_set<int> triedFrames;
    for (WaitPoint& wp : waitPoints(here, opt.horizon)) {
      Sim& at = wp.sim;
      if (!settle(at, opt.horizon, movers)) {
        if (at.lastResult() == -1) {  // won by waiting alone
          winner = n;
          break;
        }
        continue;
      }
      if (!triedFrames.insert(at.frame()).second) continue;
      for (int y = BOARD_SIZE - 1; y >= 0 && winner < 0; --y)
        for (int x = 0; x < BOARD_SIZE && winner < 0; ++x) {
          if (!isBrick(at.field()->board[x][y])) continue;
          for (int dir : {-1, 1}) {
            Sim child = at.clone();
            if (!pushNow(child.field(), x, y, dir)) continue;
            child.step();
            bool rests = settle(child, opt.horizon, movers);
            Step st{at.frame(), x, y, dir, wp.arrivals, 0, 0};
            if (child.lastResult() == -1) {
              nodes.push_back({Sim(), n, nodes[n].depth + 1, st});
              winner = static_cast<int>(nodes.size()) - 1;
              break;
            }
            if (!rests || hopeless(child) || (limit && child.frame() > limit)) continue;
            st.settledBoard = stateHash(child);
            st.settledFrame = child.frame();
            if (!seen.insert(stateKey(child, opt.exact)).second) continue;
            if (static_cast<int>(seen.size()) > opt.maxStates) {
              res.states = static_cast<int>(seen.size());
              res.message = "no solution within " + std::to_string(opt.maxStates) + " states";
              return res;
            }
            nodes.push_back({std::move(child), n, nodes[n].depth + 1, st});
            queue.push_back(static_cast<int>(nodes.size()) - 1);
          }
        }
      if (winner >= 0) break;
    }
  }
  res.states = static_cast<int>(seen.size());
  if (winner >= 0) finishFound(winner);
  else res.message = "no solution within " + std::to_string(opt.maxDepth) + " pushes";
  return res;
}
