#include "solver.h"

#include <array>
#include <deque>
#include <unordered_set>

#include "board.h"

namespace {

// A mover coming to rest in a cell: what an await line waits for.
struct Arrival {
  int x, y, type;
};

// One push of the found path: the frame it happens in, the arrivals that
// happened in that same frame (for writing it as an await) and the board
// right after it (for telling that a written form plays the same).
struct Step {
  int frame = 0;
  int x = 0, y = 0, dir = 0;
  std::vector<Arrival> arrivals;
  std::size_t after = 0;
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
// did not happen within limit frames or the level ended on the way.
bool settle(Sim& s, int limit) {
  for (int i = 0; i < limit && !s.ended() && !s.settled(); ++i) s.step();
  return !s.ended() && s.settled();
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

std::vector<Arrival> arrivalsNow(const Sim& s, const Sim& before) {
  std::vector<Arrival> out;
  auto resting = [](const Sim& z, int x, int y) {
    brickType* o = z.field()->board[x][y];
    return isMover(o) && o->moveXspeed == 0 && o->moveYspeed == 0 ? o->type : 0;
  };
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (int t = resting(s, x, y); t && resting(before, x, y) != t) out.push_back({x, y, t});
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
  for (int i = 0; i < horizon && !run.ended(); ++i) {
    Sim before = run.clone();
    run.step();
    if (auto a = arrivalsNow(run, before); !a.empty()) out.push_back({run.clone(), a});
  }
  return out;
}

// The path as solution lines, written as plainly as the checker's reading
// allows: a form is taken when the board after the push is the one the search
// had. A board can be reached earlier than the search reached it (it waits
// for the bricks to settle); the rest of the path then runs that much earlier.
std::vector<Move> writePath(const Sim& start, const std::vector<Step>& path) {
  std::vector<Move> out;
  Sim cur = start.clone();
  int early = 0;  // frames the written form is ahead of the search
  for (const Step& st : path) {
    Move push;
    push.x = st.x, push.y = st.y, push.dir = st.dir;
    std::vector<std::vector<Move>> tries{{push}};
    for (const Arrival& a : st.arrivals) {
      Move aw;
      aw.kind = Move::AWAIT, aw.x = a.x, aw.y = a.y, aw.type = a.type;
      tries.push_back({aw, push});
      tries.push_back({aw, aw, push});
    }
    Move wait;
    wait.kind = Move::WAIT, wait.n = st.frame - early - cur.frame();
    if (wait.n > 0) tries.push_back({wait, push});
    for (const auto& t : tries) {
      Sim c = cur.clone();
      bool ok = true;
      for (const Move& m : t) ok = ok && applyMove(c, m) == MoveOutcome::DONE;
      if (ok && stateHash(c) == st.after) {
        out.insert(out.end(), t.begin(), t.end());
        early = st.frame + 1 - c.frame();
        cur = std::move(c);
        break;
      }
    }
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

  auto pathTo = [&](int n) {
    std::vector<Step> path;
    for (; n > 0; n = nodes[n].parent) path.insert(path.begin(), nodes[n].step);
    return path;
  };
  auto finishFound = [&](int n) {
    res.moves = writePath(start, pathTo(n));
    Sim c = start.clone();
    CheckReport rep = checkMoves(c, res.moves);
    res.found = rep.won;
    res.message = rep.won ? "found with " + std::to_string(rep.pushes) + " pushes, won in frame " +
                                std::to_string(rep.frames)
                          : "found a path, but its written form does not win: " + rep.message;
  };

  Sim first = start.clone();
  nodes.push_back({first.clone(), -1, 0, {}});
  if (!settle(nodes[0].sim, opt.horizon)) {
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
      if (!settle(at, opt.horizon)) {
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
            Step st{at.frame(), x, y, dir, wp.arrivals, stateHash(child)};
            bool rests = settle(child, opt.horizon);
            if (child.lastResult() == -1) {
              nodes.push_back({Sim(), n, nodes[n].depth + 1, st});
              winner = static_cast<int>(nodes.size()) - 1;
              break;
            }
            if (!rests || hopeless(child) || (limit && child.frame() > limit)) continue;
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
