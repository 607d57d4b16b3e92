// SPDX-License-Identifier: GPL-3.0-or-later
#include "draft.h"

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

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
  // A lift or platform never rests, so every arrangement of the bricks comes
  // once per point of its travel: such boards get a narrower room and short
  // travel, or almost none fits the quick search.
  const bool movers = order.mechanics & (MECH_LIFT | MECH_PLATFORM);
  // Both movers: their phases multiply, so the room is the smallest that
  // holds a hand-over (the lift lifts a brick to a ledge whose gap only the
  // platform crosses). A belt beside a platform carries what it ferries on
  // to the notch, so that riding beats pushing.
  const bool handOver = (order.mechanics & MECH_LIFT) && (order.mechanics & MECH_PLATFORM);
  const bool feed = !handOver && (order.mechanics & MECH_PLATFORM) && (order.mechanics & MECH_ONEWAY);
  int lo = 0, hi = BOARD_SIZE - 1;
  int notchX = -1, notchY = -1;  // a brick already placed by a mechanic
  int liftLo = BOARD_SIZE, liftHi = -1;  // the columns of the lift's shaft and ledge
  // A brick dropped into column x must come to rest below row above[x]: a
  // ledge or belt made for the notch's mate is not where bricks start.
  std::vector<int> above(BOARD_SIZE, 0);
  int mateLo = BOARD_SIZE, mateHi = -1;  // where the notch's mate is dropped, when it matters
  if (movers) {
    const int width = handOver ? mk.in(8, 9) : 7;
    lo = mk.in(0, BOARD_SIZE - width);
    hi = lo + width - 1;
    for (int x = 0; x < BOARD_SIZE; ++x)
      if (x < lo || x > hi)
        for (int y = 0; y < 9; ++y) g[x][y] = STDWALL;
  }
  // Shelves (none in a hand-over's room: one would bridge the ledge's gap
  // or lift a brick past the lift).
  int shelves = handOver ? 0 : mk.in(1, movers ? 2 : 3);
  std::vector<std::pair<int, int>> shelfCells;
  for (int s = 0; s < shelves; ++s) {
    int row = mk.in(3, 7), len = mk.in(2, std::min(5, hi - lo)), x0 = mk.in(lo, hi + 1 - len);
    for (int x = x0; x < x0 + len; ++x) {
      g[x][row] = STDWALL;
      shelfCells.push_back({x, row});
    }
  }
  // Pits in the floor make order matter, and give a wrong push somewhere to lose.
  for (int pits = mk.in(1, 2); pits > 0; --pits) g[mk.in(std::max(1, lo), std::min(9, hi))][9] = 0;
  if ((order.mechanics & MECH_ONEWAY) && !feed) {
    bool floor = shelfCells.empty() || mk.chance(0.5);
    int row = floor ? 9 : shelfCells[0].second;
    int len = mk.in(2, 4), x0 = mk.in(lo, hi + 1 - len);
    int type = mk.chance(0.5) ? ONEWAYLEFT : ONEWAYRIGHT;
    for (int x = x0; x < x0 + len; ++x) g[x][row] = type;
  }
  if (handOver) {
    // The floor (two or three columns), a shaft one cell high, then the
    // ledge the lift rises to: a wall, a gap of two with the platform, a
    // wall and the notch holding a brick at the room's end. Without the
    // lift nothing climbs to the ledge; without the platform a hole stays
    // in the gap. The platform starts at the gap's left end, so that it and
    // the lift both start by waiting and then keep in step while the lift
    // carries a brick: the board counts few phases.
    const int rise = 1, top = 9 - rise, gap = 2;
    const int side = mk.chance(0.5) ? 1 : -1;
    const int x = side > 0 ? hi - 5 : lo + 5;
    g[x][9] = MOVERVERT;
    for (int y = top - 1; y <= 8; ++y) g[x][y] = 0;
    g[x][top - 2] = STDWALL;
    g[x + side][top] = STDWALL;
    for (int i = 2; i < 2 + gap; ++i) g[x + side * i][top] = 0;
    g[std::min(x + side * 2, x + side * (1 + gap))][top] = MOVERHORIZ;
    g[x + side * (2 + gap)][top] = STDWALL;
    notchX = x + side * (3 + gap);
    notchY = top;
    g[notchX][notchY] = 1;
    g[notchX][notchY + 1] = STDWALL;
    for (int i = 0; i <= 3 + gap; ++i) above[static_cast<std::size_t>(x + side * i)] = top;
    mateLo = side > 0 ? lo : x + 1;
    mateHi = side > 0 ? x - 1 : hi;
    // A pit in the floor, where a wrong push loses a brick.
    g[mk.in(mateLo, mateHi)][9] = 0;
  }
  if ((order.mechanics & MECH_LIFT) && !handOver) {
    // A short shaft under a cap, beside a ledge only the lift reaches: a
    // brick riding up stops level with the ledge.
    int x = mk.in(lo + 1, hi - 1), rise = mk.in(2, 4), top = 9 - rise;
    g[x][9] = MOVERVERT;
    for (int y = top - 1; y <= 8; ++y) g[x][y] = 0;
    g[x][top - 2] = STDWALL;
    // The ledge ends in a notch holding a brick that cannot be pushed out:
    // its mate has to come up to it, which only the lift can do.
    int side = mk.chance(0.5) ? 1 : -1, len = mk.in(2, 3);
    auto inRoom = [&](int cx) { return cx >= lo && cx <= hi; };
    if (!inRoom(x + side * (len + 1))) side = -side;
    if (!inRoom(x + side * (len + 1))) return false;
    for (int i = 1; i < len; ++i) g[x + side * i][top] = STDWALL;
    notchX = x + side * len;
    notchY = top;
    g[notchX][notchY + 1] = STDWALL;
    g[x + side * (len + 1)][top] = STDWALL;
    liftLo = std::min(x, x + side * (len + 1));
    liftHi = std::max(x, x + side * (len + 1));
    g[notchX][notchY] = 1;
  }
  if (feed) {
    // The notch at one end of a shelf row, a belt of two or three cells
    // running to it, the platform's gap, and the far side where the notch's
    // mate starts. Without the platform a hole stays in the gap; without the
    // belt the mate is pushed the belt's length.
    const int row = mk.in(4, 7), gap = mk.in(2, 3), belt = mk.in(2, hi - lo - 1 - gap);
    const bool left = mk.chance(0.5);
    const int d = left ? 1 : -1, nx = left ? lo : hi;
    for (int x = lo; x <= hi; ++x) g[x][row] = mk.chance(0.8) ? STDWALL : 0;
    notchX = nx;
    notchY = row;
    g[nx][row] = 1;
    g[nx][row + 1] = STDWALL;
    for (int i = 1; i <= belt; ++i) g[nx + d * i][row] = left ? ONEWAYLEFT : ONEWAYRIGHT;
    for (int i = belt + 1; i <= belt + gap; ++i) g[nx + d * i][row] = 0;
    g[nx + d * (mk.chance(0.5) ? belt + 1 : belt + gap)][row] = MOVERHORIZ;
    const int far = nx + d * (belt + gap + 1);  // the far side's first column
    for (int i = 0; i <= belt; ++i) above[static_cast<std::size_t>(nx + d * i)] = row;
    mateLo = left ? far : lo;
    mateHi = left ? hi : far;
    // The far side is a shelf to start on.
    g[far][row] = STDWALL;
  }
  if ((order.mechanics & MECH_PLATFORM) && !handOver && !feed) {
    int row = mk.in(4, 7), gap = mk.in(2, movers ? 3 : 4), x0 = mk.in(lo + 1, hi - gap);
    // The row and its gap stay clear of a lift's shaft and ledge.
    for (int t = 0; t < 20 && x0 + gap - 1 >= liftLo && x0 <= liftHi; ++t) x0 = mk.in(lo + 1, hi - gap);
    if (x0 + gap - 1 >= liftLo && x0 <= liftHi) return false;
    for (int x = lo; x <= hi; ++x)
      if (x < liftLo || x > liftHi)
        g[x][row] = (x >= x0 && x < x0 + gap) ? 0 : (mk.chance(0.8) ? STDWALL : g[x][row]);
    g[mk.chance(0.5) ? x0 : x0 + gap - 1][row] = MOVERHORIZ;
    // A brick in a notch at one end of the row: its mate must cross the gap.
    const bool left = mk.chance(0.5);
    const int nx = left ? lo : hi, inner = left ? lo + 1 : hi - 1;
    if (notchX < 0 && (left ? x0 - lo : hi - (x0 + gap - 1)) >= 2) {
      notchX = nx;
      notchY = row;
      g[inner][row] = STDWALL;
      g[nx][row + 1] = STDWALL;
      g[nx][row] = 1;
    }
  }
  if (order.mechanics & MECH_TELEPORT) {
    // From where a dropped brick lands to the top of a shelf: a gate whose
    // exit hangs in the air only drops the brick back.
    bool made = false;
    for (int t = 0; t < 40 && !made; ++t) {
      int sx = mk.in(lo, hi), sy = dropRow(g, sx, 0);
      int dx = mk.in(lo, hi), dy = mk.in(1, 6);
      if (!shelfCells.empty() && mk.chance(0.7)) {
        auto [cx, cy] = shelfCells[static_cast<std::size_t>(mk.in(0, static_cast<int>(shelfCells.size()) - 1))];
        dx = cx;
        dy = cy - 1;
      }
      if (sy < 0 || dy < 1 || dropRow(g, dx, dy) != dy || sy <= dy) continue;
      tele.push_back({sx, sy, dx, dy});
      made = true;
    }
    if (!made) return false;
  }
  // Bricks.
  std::vector<int> kinds;
  for (int k = 0; k < order.kinds; ++k) {
    int type = 1 + k;
    int n = order.triples && (k == 0 || mk.chance(0.4)) ? 3 : 2;
    for (int i = notchX >= 0 && type == 1 ? 1 : 0; i < n; ++i) kinds.push_back(type);
  }
  std::shuffle(kinds.begin(), kinds.end(), mk.rng);
  for (int type : kinds) {
    bool placed = false;
    // The notch's mate starts where the mechanics have to bring it from.
    const bool mate = type == 1 && notchX >= 0 && mateLo <= mateHi;
    for (int t = 0; t < 40 && !placed; ++t) {
      int x = mate ? mk.in(mateLo, mateHi) : mk.in(lo, hi);
      int y = dropRow(g, x, 0);
      if (y < 1 || y <= above[static_cast<std::size_t>(x)]) continue;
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

// The board as a designer sees it, to tell one made twice: the room's
// columns only (a room moved sideways is the same room), and the same key
// for a board and its mirror image.
std::string boardKey(const Grid& g, const std::vector<Tele>& tele) {
  auto allWall = [&](int x) { return std::all_of(g[x].begin(), g[x].end(), [](int c) { return c == STDWALL; }); };
  int first = 0, last = BOARD_SIZE - 1;
  while (first < last && allWall(first)) ++first;
  while (last > first && allWall(last)) --last;
  auto key = [&](bool mirror) {
    auto at = [&](int x) { return mirror ? last - x : x - first; };
    std::string k;
    for (int i = 0; i <= last - first; ++i)
      for (int c : g[static_cast<std::size_t>(mirror ? last - i : first + i)]) {
        if (mirror && (c == ONEWAYLEFT || c == ONEWAYRIGHT)) c = c == ONEWAYLEFT ? ONEWAYRIGHT : ONEWAYLEFT;
        k += static_cast<char>('A' + c);
      }
    std::vector<std::string> gates;
    for (const Tele& t : tele)
      gates.push_back(std::to_string(at(t.sx)) + "," + std::to_string(t.sy) + ">" + std::to_string(at(t.dx)) + "," +
                      std::to_string(t.dy));
    std::sort(gates.begin(), gates.end());
    for (const std::string& gate : gates) k += " " + gate;
    return k;
  };
  return std::min(key(false), key(true));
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

namespace {

// What became of the boards tried, for the progress lines.
struct Tally {
  std::atomic<int> tries{0}, kept{0}, repeats{0}, unusable{0}, unsolved{0}, parOut{0}, notNeeded{0}, noLoss{0}, tooLive{0}, tooBig{0};
  std::atomic<int> bestPar{-1};
  std::mutex bestMutex;
  std::string best = "-";
};

// One board tried: a draft when it meets the order.
bool tryBoard(uint32_t seed, const DraftOrder& order, Tally& tally, Draft& out, const std::atomic<bool>* cancel) {
  Maker mk(seed);
  Grid g;
  std::vector<Tele> tele;
  if (!makeBoard(mk, order, g, tele)) {
    ++tally.unusable;
    return false;
  }
  Built b = build(g, tele);
  SolveLimits quick = order.limits;
  quick.threads = 1;
  quick.writeSolution = false;
  // Bounded by positions, not time, so a seed makes the same drafts on any machine.
  // A lift and a platform beside each other multiply their phases: even the
  // smallest hand-over counts tens of thousands of positions.
  const bool bothMovers = (order.mechanics & MECH_LIFT) && (order.mechanics & MECH_PLATFORM);
  quick.maxStates = std::min<long>(quick.maxStates, bothMovers ? 150000 : 15000);
  quick.maxPushes = order.maxPar;
  SolveResult r = solveLevel(*b.field, *b.info, quick, cancel);
  if (*cancel) return false;
  if (r.status == SolveStatus::GaveUp && r.stats.bound == SolveBound::Pushes) {
    ++tally.parOut;  // no line as short as the order asks
    return false;
  }
  if (r.status != SolveStatus::Solved) {
    ++(r.status == SolveStatus::GaveUp ? tally.tooBig : tally.unsolved);
    return false;
  }
  const int par = static_cast<int>(r.pushes.size());
  if (par < order.minPar || par > order.maxPar) {
    ++tally.parOut;
    return false;
  }
  // Each mechanic asked for must be needed: cheaper than the metrics, so first.
  for (unsigned mech = 1; mech <= MECH_TELEPORT; mech <<= 1) {
    if (!(order.mechanics & mech)) continue;
    LevelCopy without = withoutMechanic(*b.field, *b.info, mech);
    SolveLimits lim = quick;
    lim.maxPushes = par + MECHANIC_MARGIN - 1;
    SolveResult w = solveLevel(*without.field, *without.info, lim, cancel);
    if (*cancel) return false;
    const bool needed = w.status == SolveStatus::NoSolution || w.status == SolveStatus::GaveUp ||
                        (mech == MECH_GLUE && w.status == SolveStatus::Solved &&
                         static_cast<int>(w.pushes.size()) <= par - MECHANIC_MARGIN);
    if (!needed) {
      ++tally.notNeeded;
      return false;
    }
  }
  SolveLimits full = order.limits;
  full.threads = 1;
  full.maxStates = std::min<long>(full.maxStates, 300000);
  LevelMetrics m = measureLevel(*b.field, *b.info, full, cancel);
  if (*cancel) return false;
  if (m.solution.status != SolveStatus::Solved || (m.needed() & order.mechanics) != order.mechanics) {
    ++tally.notNeeded;
    return false;
  }
  if (order.losingOpening && m.losingFirstMoves == 0) {
    ++tally.noLoss;
    return false;
  }
  if (m.deadShare() < order.minDeadShare) {
    ++tally.tooLive;
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(tally.bestMutex);
    if (m.par > tally.bestPar) {
      tally.bestPar = m.par;
      char buf[96];
      std::snprintf(buf, sizeof buf, "par %d, %d runs, dead ends %.0f%%", m.par, m.runs, 100 * m.deadShare());
      tally.best = buf;
    }
  }
  b.info->author = DRAFT_AUTHOR;
  b.info->seconds = m.suggestedSeconds();
  b.info->bgFile = "board";
  b.info->tileFile = "tiles";
  b.info->soundDir = "snd";
  out.board = boardKey(g, tele);
  out.metrics = std::move(m);
  out.info = b.info;
  out.field = std::shared_ptr<playField>(std::move(b.field));
  return true;
}

}  // namespace

namespace {

// The try numbers, in order, of the first try that kept each board.
std::vector<int> firstOfEachBoard(const std::vector<std::pair<int, Draft>>& found) {
  std::map<std::string, int> first;
  for (const auto& [t, d] : found) {
    auto [it, fresh] = first.emplace(d.board, t);
    if (!fresh) it->second = std::min(it->second, t);
  }
  std::vector<int> numbers;
  for (const auto& [board, t] : first) numbers.push_back(t);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

std::vector<Draft> makeDrafts(const DraftOrder& order, std::FILE* log) {
  Tally tally;
  std::vector<std::pair<int, Draft>> found;  // by try
  std::mutex foundMutex;
  std::atomic<int> nextTry{0};
  std::atomic<bool> enough{false};
  const int threads = std::max(1, order.limits.threads);
  // Once count drafts are kept, a try numbered after the last of them can no
  // longer be among the drafts: it is called off rather than waited for,
  // while earlier tries still running finish, so the drafts stay those of
  // the seed on any number of threads.
  struct Worker {
    std::atomic<int> current{-1};
    std::atomic<bool> cancel{false};
  };
  std::vector<Worker> workers(static_cast<std::size_t>(threads));
  auto work = [&](Worker& me) {
    for (int t; !enough && (t = nextTry.fetch_add(1)) < order.tries;) {
      me.current = t;
      me.cancel = false;
      {
        std::lock_guard<std::mutex> lock(foundMutex);
        if (enough) break;
      }
      Draft d;
      // Each try has its own dice: the same seed makes the same boards on any
      // number of threads.
      const bool kept = tryBoard(order.seed * 1000003u + static_cast<uint32_t>(t), order, tally, d, &me.cancel);
      if (me.cancel) continue;
      ++tally.tries;
      if (!kept) continue;
      std::lock_guard<std::mutex> lock(foundMutex);
      d.tryNumber = t;
      found.push_back({t, std::move(d)});
      // Small rooms make the same board now and then (moved sideways or
      // mirrored, too): only the first try that made a board counts (by
      // number, so on any thread count).
      const std::vector<int> firsts = firstOfEachBoard(found);
      tally.kept = static_cast<int>(firsts.size());
      tally.repeats = static_cast<int>(found.size() - firsts.size());
      if (static_cast<int>(firsts.size()) >= order.count) {
        enough = true;
        const int last = firsts[static_cast<std::size_t>(order.count) - 1];
        for (Worker& w : workers)
          if (w.current > last) w.cancel = true;
      }
    }
    me.current = -1;
  };
  // Progress once a second, whatever the searches are doing.
  std::mutex doneMutex;
  std::condition_variable doneCv;
  bool finished = false;
  auto line = [&] {
    std::string best;
    {
      std::lock_guard<std::mutex> b(tally.bestMutex);
      best = tally.best;
    }
    std::fprintf(log,
                 "tries %d, kept %d; best so far: %s (unusable %d, unsolvable %d, too large %d, par out of range %d, "
                 "mechanic not needed %d, no losing opening %d, too few dead ends %d, repeats %d)\n",
                 tally.tries.load(), tally.kept.load(), best.c_str(), tally.unusable.load(), tally.unsolved.load(),
                 tally.tooBig.load(), tally.parOut.load(), tally.notNeeded.load(), tally.noLoss.load(), tally.tooLive.load(), tally.repeats.load());
    std::fflush(log);
  };
  auto progress = [&] {
    std::unique_lock<std::mutex> lock(doneMutex);
    while (!doneCv.wait_for(lock, std::chrono::seconds(1), [&] { return finished; })) {
      if (log) line();
    }
  };
  std::thread reporter(progress);
  std::vector<std::thread> pool;
  for (Worker& w : workers) pool.emplace_back(work, std::ref(w));
  for (auto& t : pool) t.join();
  {
    std::lock_guard<std::mutex> lock(doneMutex);
    finished = true;
  }
  doneCv.notify_all();
  reporter.join();
  if (log) line();

  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::vector<int> firsts = firstOfEachBoard(found);
  std::vector<Draft> out;
  for (auto& [t, d] : found) {
    if (static_cast<int>(out.size()) >= order.count) break;
    if (!std::binary_search(firsts.begin(), firsts.end(), t)) continue;
    d.info->levelName = "Draft " + std::to_string(out.size() + 1);
    d.text = levelFileText(d.field.get());
    if (log)
      std::fprintf(log, "draft %zu (try %d): par %d in %d runs, winning openings %d of %d, dead ends %.0f%%, needs %s\n",
                   out.size() + 1, t, d.metrics.par, d.metrics.runs, d.metrics.winningFirstMoves, d.metrics.firstMoves,
                   100 * d.metrics.deadShare(), mechanicNames(d.metrics.needed()).c_str());
    out.push_back(std::move(d));
  }
  return out;
}
