// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/search.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"

namespace solve {

namespace {

constexpr int CELLS = BOARD_SIZE * BOARD_SIZE;
using CellSet = std::bitset<CELLS>;

int cellIndex(int x, int y) { return y * BOARD_SIZE + x; }

// Objects that never move: a brick can never enter their cells.
bool isStaticType(int t) { return t == STDWALL || t == GLUE || t == ONEWAYLEFT || t == ONEWAYRIGHT; }

bool resting(const brickType* b) { return b->moveXspeed == 0 && b->moveYspeed == 0; }

// ---- the compact form of a board ----
//
// [n] n x (cell, type)                           resting bricks, by cell
// [n] n x (cell, type, dir, tl)                  resting movers, by cell
// [n] n x 13 x int16                             objects in flight, list order (an
//                                                object that left its cell during
//                                                the scan keeps its mark into the next)
// [n] n x cell                                   reserved cells
// A board with bricks vanishing is never stored (it is not at rest).

int get16(const uint8_t*& p) {
  int v = static_cast<int16_t>(p[0] | (p[1] << 8));
  p += 2;
  return v;
}

}  // namespace

namespace {

// The most bytes a compact form can take: every cell in every part.
constexpr std::size_t MAX_ENCODED = 4 + CELLS * (2 + 5 + 26 + 1);

// Writes a board's compact form into out (room for MAX_ENCODED); its
// length, or 0 while bricks vanish. This runs for every position the
// search reaches.
std::size_t encodeTo(const playField& pf, uint8_t* const out) {
  if (pf.removeList->next) return 0;
  uint8_t* p = out;
  uint8_t* count = p++;
  *count = 0;
  const brickType* movers[CELLS];
  int moverAt[CELLS];
  int nMovers = 0;
  for (int y = 0, c = 0; y < BOARD_SIZE; ++y)
    for (int x = 0; x < BOARD_SIZE; ++x, ++c) {
      const brickType* b = pf.board[x][y];
      if (!b || b == pf.blocker) continue;
      if (isBrick(b)) {
        *p++ = static_cast<uint8_t>(c);
        *p++ = static_cast<uint8_t>(b->type);
        ++*count;
      } else if (isMover(b)) {
        movers[nMovers] = b;
        moverAt[nMovers++] = c;
      }
    }
  *p++ = static_cast<uint8_t>(nMovers);
  for (int i = 0; i < nMovers; ++i) {
    const brickType* b = movers[i];
    *p++ = static_cast<uint8_t>(moverAt[i]);
    *p++ = static_cast<uint8_t>(b->type);
    *p++ = static_cast<uint8_t>(b->dir);
    *p++ = static_cast<uint8_t>(b->tl & 0xff);
    *p++ = static_cast<uint8_t>((b->tl >> 8) & 0xff);
  }
  uint8_t* flying = p++;
  *flying = 0;
  for (listItem* it = pf.movingList->next; it; it = it->next) {
    const brickType* b = listData<brickType>(it);
    ++*flying;
    for (int v : {b->type, b->sx, b->sy, b->dx, b->dy, b->pxx, b->pxy, b->moveXspeed, b->moveYspeed, b->dir,
                  b->tl, b->dmx, b->checked}) {
      *p++ = static_cast<uint8_t>(v & 0xff);
      *p++ = static_cast<uint8_t>((v >> 8) & 0xff);
    }
  }
  count = p++;
  *count = 0;
  if (*flying)
    for (int y = 0, c = 0; y < BOARD_SIZE; ++y)
      for (int x = 0; x < BOARD_SIZE; ++x, ++c)
        if (pf.board[x][y] == pf.blocker) {
          *p++ = static_cast<uint8_t>(c);
          ++*count;
        }
  return static_cast<std::size_t>(p - out);
}

}  // namespace

bool encodeBoard(const playField& pf, std::vector<uint8_t>& out) {
  out.resize(MAX_ENCODED);
  const std::size_t n = encodeTo(pf, out.data());
  out.resize(n);
  return n > 0;
}

namespace {

// Puts the moving part of a state on a field that holds only its static
// objects; take() gives a fresh object (a new one, or one kept for reuse).
template <class Take>
void loadBytes(playField& pf, const uint8_t* p, Take take) {
  auto at = [&](int c) -> brickType*& { return pf.board[c % BOARD_SIZE][c / BOARD_SIZE]; };
  auto resting = [&](int type, int c) {
    brickType* b = take();
    b->type = type;
    b->sx = b->dx = c % BOARD_SIZE;
    b->sy = b->dy = c / BOARD_SIZE;
    b->pxx = cellPx(b->sx);
    b->pxy = cellPy(b->sy);
    return b;
  };
  for (int n = *p++; n > 0; --n, p += 2) at(p[0]) = resting(p[1], p[0]);
  for (int n = *p++; n > 0; --n) {
    brickType* b = resting(p[1], p[0]);
    b->dir = p[2];
    at(p[0]) = b;
    p += 3;
    b->tl = get16(p);
  }
  for (int n = *p++; n > 0; --n) {
    brickType* b = take();
    for (int* f : {&b->type, &b->sx, &b->sy, &b->dx, &b->dy, &b->pxx, &b->pxy, &b->moveXspeed, &b->moveYspeed,
                   &b->dir, &b->tl, &b->dmx, &b->checked})
      *f = get16(p);
    listAddData(pf.movingList, b);
  }
  for (int n = *p++; n > 0; --n) at(*p++) = pf.blocker;
}

// The static part of a level: walls, glue and one-way blocks.
struct Layout {
  int staticType[CELLS] = {};
  CellSet reach[CELLS];  // where a brick starting in a cell could ever get to
  CellSet near[CELLS];   // cells beside those
};

// What decides the next frame's rules, short of pixel positions and
// countdowns: what each cell holds, what is in flight (and from where to
// where, at what speed) and what vanishes, and which way each mover faces.
// With no mover to turn, the scan, the teleports and the pairing read only
// these, so a frame that changes none of them is followed by frames that
// change none of them either, until something in flight arrives, a
// vanishing brick's time is up or a blocked mover runs out of patience.
struct Shape {
  struct InFlight {
    const brickType* b;
    int sx, sy, dx, dy, vx, vy, dmx, checked;
    bool operator==(const InFlight& o) const {
      return b == o.b && sx == o.sx && sy == o.sy && dx == o.dx && dy == o.dy && vx == o.vx && vy == o.vy &&
             dmx == o.dmx && checked == o.checked;
    }
  };
  const brickType* cells[CELLS] = {};
  std::vector<InFlight> moving;
  std::vector<std::pair<const brickType*, int>> vanishing;  // brick, its mark
  std::vector<std::pair<const brickType*, int>> movers;     // a mover in a cell, its direction

  // moverCells: where a mover can ever rest (none on a board without movers).
  void take(const playField& pf, const std::vector<int>& moverCells) {
    static_assert(sizeof cells == sizeof pf.board, "a shape holds the board's cells as they lie");
    std::memcpy(cells, pf.board, sizeof cells);
    moving.clear();
    vanishing.clear();
    movers.clear();
    for (int c : moverCells) {
      const brickType* o = pf.board[c % BOARD_SIZE][c / BOARD_SIZE];
      if (o && o != pf.blocker && (o->type == MOVERVERT || o->type == MOVERHORIZ)) movers.push_back({o, o->dir});
    }
    for (listItem* it = pf.movingList->next; it; it = it->next) {
      const brickType* b = listData<brickType>(it);
      moving.push_back({b, b->sx, b->sy, b->dx, b->dy, b->moveXspeed, b->moveYspeed, b->dmx, b->checked});
    }
    for (listItem* it = pf.removeList->next; it; it = it->next) {
      const brickType* b = listData<brickType>(it);
      vanishing.push_back({b, b->dir});
    }
  }
  // Whether the board still has this shape, read straight off the board.
  bool same(const playField& pf) const {
    if (std::memcmp(cells, pf.board, sizeof cells) != 0) return false;
    std::size_t i = 0;
    for (listItem* it = pf.movingList->next; it; it = it->next, ++i) {
      const brickType* b = listData<brickType>(it);
      if (i >= moving.size() ||
          !(moving[i] == InFlight{b, b->sx, b->sy, b->dx, b->dy, b->moveXspeed, b->moveYspeed, b->dmx, b->checked}))
        return false;
    }
    if (i != moving.size()) return false;
    i = 0;
    for (listItem* it = pf.removeList->next; it; it = it->next, ++i) {
      const brickType* b = listData<brickType>(it);
      if (i >= vanishing.size() || vanishing[i].first != b || vanishing[i].second != b->dir) return false;
    }
    if (i != vanishing.size()) return false;
    // The cells are the same, so the same movers rest in them.
    for (const auto& m : movers)
      if (m.first->dir != m.second) return false;
    return true;
  }
};

// A field whose static objects are made once and kept; load() puts the
// moving part of a state on it.
class Board {
 public:
  Board(const Layout& layout, levelInfo_t* info) {
    pf_.levelInfo = info;
    pf_.blocker = mkBrick(RESERVED, 0, 0);
    pf_.movingList = initList();
    pf_.removeList = initList();
    for (int c = 0; c < CELLS; ++c) {
      if (layout.staticType[c]) {
        statics_[c] = mkBrick(layout.staticType[c], c % BOARD_SIZE, c / BOARD_SIZE);
        pf_.board[c % BOARD_SIZE][c / BOARD_SIZE] = statics_[c];
      } else {
        open_.push_back(&pf_.board[c % BOARD_SIZE][c / BOARD_SIZE]);
      }
    }
    clear();
  }
  ~Board() {
    clear();
    for (brickType* b : spare_) delete b;
    for (int c = 0; c < CELLS; ++c) {
      pf_.board[c % BOARD_SIZE][c / BOARD_SIZE] = nullptr;
      delete statics_[c];
    }
  }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  playField& pf() { return pf_; }
  Shape* shape() { return &shape_; }
  std::vector<std::pair<int, int>>& pushes() { return pushes_; }

  void load(const uint8_t* p) {
    clear();
    loadBytes(pf_, p, [this] {
      if (spare_.empty()) return new brickType();
      brickType* b = spare_.back();
      spare_.pop_back();
      *b = brickType();
      return b;
    });
  }

 private:
  void clear() {
    std::vector<brickType*>& dynamic = dynamic_;
    dynamic.clear();
    // Static objects never leave their cells and nothing enters them.
    for (brickType** cell : open_) {
      if (*cell && *cell != pf_.blocker) dynamic.push_back(*cell);
      *cell = nullptr;
    }
    for (listItem* l : {pf_.movingList, pf_.removeList})
      while (l->next) {
        listItem* n = l->next;
        dynamic.push_back(listData<brickType>(n));
        l->next = n->next;
        delete n;
      }
    std::sort(dynamic.begin(), dynamic.end());
    dynamic.erase(std::unique(dynamic.begin(), dynamic.end()), dynamic.end());
    // Kept for the next load: the rules only ever delete objects, never make them.
    spare_.insert(spare_.end(), dynamic.begin(), dynamic.end());
  }

  playField pf_;
  brickType* statics_[CELLS] = {};
  Shape shape_;
  std::vector<std::pair<int, int>> pushes_;  // a position's pushes, kept between positions
  std::vector<brickType*> dynamic_;  // kept, so a load allocates no list of its own
  std::vector<brickType**> open_;    // the cells no static object holds
  std::vector<brickType*> spare_;    // objects of earlier loads, for the next
};

// The pixel step of one object in flight, as the simulation takes it.
void flyOne(brickType* b) {
  const int distX = cellPx(b->dx) - b->pxx, distY = cellPy(b->dy) - b->pxy;
  if (distX) {
    const int target = cellPx(b->dx);
    b->pxx += b->moveXspeed;
    if (b->moveXspeed < 0 && b->pxx < target) b->pxx = target;
    if (b->moveXspeed > 0 && b->pxx > target) b->pxx = target;
  }
  if (distY) b->pxy += b->moveYspeed;
}

bool arrived(const brickType* b) { return b->pxx == cellPx(b->dx) && b->pxy == cellPy(b->dy); }

// One frame as the game runs it, and whether no brick moved or vanished in
// it. Frames that would only carry things along (see Shape) are taken in
// one go by skip(); the board comes out exactly as frame by frame.
struct Runner {
  playField* pf;
  bool movers;
  int calm = 1;
  int frames = 0;
  Shape* shape = nullptr;                        // the worker's own: a frame allocates nothing
  const std::vector<int>* moverCells = nullptr;  // where a mover can rest
  bool still = false;
  bool quiet = false;  // the last frame changed nothing but pixels and countdowns
  bool known = false;  // shape holds the board as it is now
  int result = 0;

  int step() {
    if (!known) shape->take(*pf, *moverCells);
    simField(pf, nullptr);
    result = doRules(pf);
    ++frames;
    still = result <= 0 && !pf->removeList->next;
    for (listItem* it = pf->movingList->next; still && it; it = it->next)
      if (isBrick(listData<brickType>(it))) still = false;
    calm = still ? calm + 1 : 0;
    quiet = result == RULES_PLAYING && shape->same(*pf);
    if (!quiet) shape->take(*pf, *moverCells);
    known = true;
    return result;
  }
  bool settled() const { return calm >= 2 || (movers && calm >= 1); }

  // After a quiet frame: runs on at most cap frames that would change
  // nothing but pixels and countdowns, stopping short of the frame in which
  // anything arrives, vanishes or turns; calm counts on as frame by frame.
  // Without calmToo it stops where the bricks would count as settled.
  void skip(int cap, bool calmToo) {
    if (still && !calmToo) cap = std::min(cap, movers ? 0 : 2 - calm);
    if (!quiet || cap <= 0) return;
    int k = cap;
    for (listItem* it = pf->removeList->next; it; it = it->next) k = std::min(k, listData<brickType>(it)->tl - 1);
    for (const auto& m : shape->movers) k = std::min(k, m.first->tl - 1);
    for (listItem* it = pf->movingList->next; it && k > 0; it = it->next) {
      brickType b = *listData<brickType>(it);
      int n = 0;
      while (n < k && !arrived(&b)) {
        flyOne(&b);
        ++n;
      }
      k = n;
    }
    if (k <= 0) return;
    for (listItem* it = pf->movingList->next; it; it = it->next) {
      brickType* b = listData<brickType>(it);
      for (int i = 0; i < k; ++i) flyOne(b);
      b->curLock = 0;
    }
    for (listItem* it = pf->removeList->next; it; it = it->next) listData<brickType>(it)->tl -= k;
    for (const auto& m : shape->movers) const_cast<brickType*>(m.first)->tl -= k;
    frames += k;
    if (still) calm += k;
  }
};

// The movers resting in their cells, as a set of (cell, type).
std::vector<int> restingMovers(const playField& pf, const std::vector<int>& cells) {
  std::vector<int> out;
  for (int c : cells) {
    brickType* o = pf.board[c % BOARD_SIZE][c / BOARD_SIZE];
    if (o && o != pf.blocker && isMover(o) && resting(o)) out.push_back(c * 32 + o->type);
  }
  return out;
}

enum class Outcome : uint8_t { State, Win, Dead, Unsettled };

struct Child {
  uint32_t from;
  EdgeKind kind;
  int8_t x, y, dir;
  Outcome outcome;
  uint32_t offset, length;  // in the chunk's bytes
  uint64_t hash;            // of those bytes, taken by the worker
};

struct Chunk {
  std::vector<Child> children;
  std::vector<uint8_t> bytes;
};

struct Hasher {
  static uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
  }
  // Eight bytes at a time: the index is looked up for every position reached.
  static uint64_t of(const uint8_t* p, std::size_t n) {
    uint64_t h = 0x9e3779b97f4a7c15ull ^ (n * 0xc2b2ae3d27d4eb4full);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      h = mix(h ^ w) * 0x9e3779b97f4a7c15ull;
    }
    uint64_t w = 0;
    std::memcpy(&w, p + i, n - i);
    return mix(mix(h ^ w) * 0xc4ceb9fe1a85ec53ull);
  }
};

}  // namespace

bool hasMovers(const playField& pf) {
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (pf.board[x][y] != pf.blocker && isMover(pf.board[x][y])) return true;
  if (pf.movingList)
    for (listItem* it = pf.movingList->next; it; it = it->next)
      if (isMover(listData<brickType>(it))) return true;
  return false;
}

std::unique_ptr<playField> decodeBoard(const std::vector<uint8_t>& bytes, const playField& layoutFrom,
                                       levelInfo_t* info) {
  auto pf = std::make_unique<playField>();
  pf->levelInfo = info;
  pf->blocker = mkBrick(RESERVED, 0, 0);
  pf->movingList = initList();
  pf->removeList = initList();
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (const brickType* o = layoutFrom.board[x][y]; o && o != layoutFrom.blocker && isStaticType(o->type))
        pf->board[x][y] = mkBrick(o->type, x, y);
  boardSetWalls(pf.get());
  loadBytes(*pf, bytes.data(), [] { return new brickType(); });
  return pf;
}

bool settleSim(Sim& s, int limit, bool movers) {
  auto done = [&] { return s.settled() || (movers && s.calmFrames() >= 1); };
  for (int i = 0; i < limit && !s.ended() && !done(); ++i) s.step();
  return !s.ended() && done();
}

namespace {

// How far a search has got, kept between calls of advance().
enum class Phase : uint8_t { Start, Layer, Round, Batch, Expand, Merge, Ended };

struct Walk {
  using Clock = std::chrono::steady_clock;
  Phase phase = Phase::Start;
  SolveStatus status = SolveStatus::GaveUp;
  Clock::time_point t0;
  std::size_t budget = SIZE_MAX;
  int threads = 1;
  bool found = false, capped = false;
  bool pushWinKnown = false;  // a push from this layer wins: only waits may still do better
  int bestCost = INT32_MAX;
  int depth = 0;
  std::vector<uint32_t> layer, next, pending, sameDepth;
  std::size_t layers = 0;  // the layer lists' own room
  // The batch being expanded: pending[from, to), the next position in it,
  // its chunks, the first chunk with a winning push, what the store held
  // when it began, what its chunks hold, and how many are merged.
  std::size_t from = 0, to = 0, at = 0;
  std::vector<Chunk> chunks;
  std::size_t firstWin = SIZE_MAX;
  std::size_t base = 0, inFlight = 0;
  std::size_t merged = 0;
  std::unique_ptr<Board> board;  // a one-thread walk's own, kept between calls
};

}  // namespace

struct Search::Impl {
  SearchConfig cfg;
  std::shared_ptr<levelInfo_t> info;
  Layout layout;
  bool movers = false;
  std::vector<uint8_t> arena;
  std::vector<uint32_t> table;  // open addressing: node index + 1, 0 empty
  std::size_t used = 0;
  bool incomplete = false;  // a board never came to rest: not every line was followed
  std::vector<int> moverCells;  // where a mover can ever be, in cell order: all a wait need look at
  // Movers walled in where they stand: they never leave their cell, nothing
  // rides or falls onto a lift there, and a platform's rider only stands on
  // it. Their turning back and forth touches nothing else, so positions that
  // differ only in it play alike and are stored as one.
  CellSet stuck;
  bool anyStuck = false;
  std::vector<uint8_t> startBytes;
  Walk walk;

  const uint8_t* bytesOf(const Node& n) const { return arena.data() + n.offset; }

  // What the stored positions take as allocated, and what the next one
  // would take at the moment its containers grow (old and new side by side).
  static std::size_t held(const std::vector<Node>& nodes, const std::vector<Edge>& edges,
                          const std::vector<uint8_t>& arena, const std::vector<uint32_t>& table) {
    return arena.capacity() + nodes.capacity() * sizeof(Node) + edges.capacity() * sizeof(Edge) +
           table.capacity() * sizeof(uint32_t);
  }
  template <class T>
  static std::size_t growth(const std::vector<T>& v, std::size_t more) {
    if (v.size() + more <= v.capacity()) return 0;
    return std::max(v.capacity() + v.capacity() / 2, v.size() + more) * sizeof(T);
  }
  // Grows a store by half rather than doubling, so that a bound near its
  // limit still leaves room for the copy made while it grows.
  template <class T>
  static void makeRoom(std::vector<T>& v, std::size_t more) {
    if (v.size() + more > v.capacity()) v.reserve(std::max(v.capacity() + v.capacity() / 2 + 256, v.size() + more));
  }

  void buildLayout(const playField& pf) {
    for (int c = 0; c < CELLS; ++c) {
      brickType* o = pf.board[c % BOARD_SIZE][c / BOARD_SIZE];
      if (o && o != pf.blocker && isStaticType(o->type)) layout.staticType[c] = o->type;
    }
    // Where a brick could ever go, generously: sideways unless a wall or
    // what it stands on forbids, down, up in a lift's shaft, through a
    // teleport. Other bricks are ignored: they may be gone or may carry it.
    std::vector<std::vector<int>> next(CELLS);
    auto open = [&](int x, int y) { return onBoard(x, y) && !layout.staticType[cellIndex(x, y)]; };
    for (int y = 0; y < BOARD_SIZE; ++y)
      for (int x = 0; x < BOARD_SIZE; ++x) {
        if (!open(x, y)) continue;
        int c = cellIndex(x, y);
        int under = y + 1 < BOARD_SIZE ? layout.staticType[cellIndex(x, y + 1)] : 0;
        if (open(x, y + 1)) next[c].push_back(cellIndex(x, y + 1));
        if (open(x - 1, y) && standAllows(under, -1)) next[c].push_back(cellIndex(x - 1, y));
        if (open(x + 1, y) && standAllows(under, 1)) next[c].push_back(cellIndex(x + 1, y));
      }
    for (int x = 0; x < BOARD_SIZE; ++x)
      for (int y = 0; y < BOARD_SIZE; ++y) {
        brickType* o = pf.board[x][y];
        bool lift = o && o != pf.blocker && o->type == MOVERVERT;
        if (pf.movingList)
          for (listItem* it = pf.movingList->next; it; it = it->next) {
            brickType* m = listData<brickType>(it);
            if (m->type == MOVERVERT && m->sx == x && m->sy == y) lift = true;
          }
        // A platform keeps to its row between the walls.
        bool platform = o && o != pf.blocker && o->type == MOVERHORIZ;
        if (pf.movingList)
          for (listItem* it = pf.movingList->next; it; it = it->next) {
            brickType* m = listData<brickType>(it);
            if (m->type == MOVERHORIZ && m->sx == x && m->sy == y) platform = true;
          }
        // Only one resting in its cell can be walled in: one in flight has room.
        const bool resting = o && o != pf.blocker && isMover(o);
        if (resting && cfg.calmStuck &&
            (o->type == MOVERVERT ? !open(x, y - 1) && !open(x, y + 1) : !open(x - 1, y) && !open(x + 1, y))) {
          stuck.set(cellIndex(x, y));
          anyStuck = true;
        }
        if (platform) {
          int left = x, right = x;
          while (open(left - 1, y)) --left;
          while (open(right + 1, y)) ++right;
          for (int c = left; c <= right; ++c) moverCells.push_back(cellIndex(c, y));
        }
        if (!lift) continue;
        int top = y, bottom = y;
        while (open(x, top - 1)) --top;
        while (open(x, bottom + 1)) ++bottom;
        for (int r = top + 1; r <= bottom; ++r) next[cellIndex(x, r)].push_back(cellIndex(x, r - 1));
        for (int r = top; r <= bottom; ++r) moverCells.push_back(cellIndex(x, r));
      }
    std::sort(moverCells.begin(), moverCells.end());
    moverCells.erase(std::unique(moverCells.begin(), moverCells.end()), moverCells.end());
    for (listItem* it = info->teleList->next; it; it = it->next) {
      const telePort_t* t = listData<telePort_t>(it);
      if (onBoard(t->sx, t->sy) && onBoard(t->dx, t->dy)) next[cellIndex(t->sx, t->sy)].push_back(cellIndex(t->dx, t->dy));
    }
    for (int c = 0; c < CELLS; ++c) {
      CellSet& r = layout.reach[c];
      std::vector<int> todo{c};
      r.set(c);
      while (!todo.empty()) {
        int a = todo.back();
        todo.pop_back();
        for (int b : next[a])
          if (!r.test(b)) {
            r.set(b);
            todo.push_back(b);
          }
      }
      for (int a = 0; a < CELLS; ++a) {
        if (!r.test(a)) continue;
        int x = a % BOARD_SIZE, y = a / BOARD_SIZE;
        if (x > 0) layout.near[c].set(a - 1);
        if (x < BOARD_SIZE - 1) layout.near[c].set(a + 1);
        if (y > 0) layout.near[c].set(a - BOARD_SIZE);
        if (y < BOARD_SIZE - 1) layout.near[c].set(a + BOARD_SIZE);
      }
    }
  }

  // The bytes of a position with its stuck movers' direction and patience
  // put to one value (see stuck).
  void calmStuck(uint8_t* p) const {
    if (!anyStuck) return;
    p += 1 + 2 * *p;
    for (int n = *p++; n > 0; --n, p += 5)
      if (stuck.test(p[0])) {
        p[2] = 0;
        p[3] = static_cast<uint8_t>(MOVER_PATIENCE_TICS & 0xff);
        p[4] = static_cast<uint8_t>((MOVER_PATIENCE_TICS >> 8) & 0xff);
      }
  }

  // A brick that can never stand beside another of its kind never vanishes.
  bool hopelessBytes(const uint8_t* p) const {
    int n = *p++;
    for (int i = 0; i < n; ++i) {
      bool partner = false;
      for (int j = 0; j < n && !partner; ++j)
        if (j != i && p[2 * j + 1] == p[2 * i + 1] && (layout.near[p[2 * i]] & layout.reach[p[2 * j]]).any())
          partner = true;
      if (!partner) return true;
    }
    return false;
  }

  std::size_t lengthOf(const uint8_t* p) const {
    const uint8_t* s = p;
    p += 1 + 2 * *p;
    p += 1 + 5 * *p;
    p += 1 + 26 * *p;
    p += 1 + *p;
    return static_cast<std::size_t>(p - s);
  }

  // The node holding these bytes, or NO_NODE; with insert, a new node is
  // made for bytes not seen before (created tells which).
  uint32_t find(const uint8_t* p, std::size_t n, uint64_t hash, const std::vector<Node>& nodes) const {
    if (table.empty()) return NO_NODE;
    std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      uint32_t v = table[i];
      if (!v) return NO_NODE;
      const Node& nd = nodes[v - 1];
      if (nd.length == n && std::memcmp(arena.data() + nd.offset, p, n) == 0) return v - 1;
    }
  }
  void place(uint32_t node, const std::vector<Node>& nodes) {
    const Node& nd = nodes[node];
    place(node, Hasher::of(arena.data() + nd.offset, nd.length));
  }
  void place(uint32_t node, uint64_t hash) {
    std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
      if (!table[i]) {
        table[i] = node + 1;
        return;
      }
  }
  std::size_t tableGrowth() const {
    return (used + 1) * 2 < table.size() ? 0 : std::max<std::size_t>(1024, table.size() * 2) * sizeof(uint32_t);
  }
  void grow(const std::vector<Node>& nodes) {
    if ((used + 1) * 2 < table.size()) return;
    table.assign(std::max<std::size_t>(1024, table.size() * 2), 0);
    for (uint32_t i = 0; i < nodes.size(); ++i) place(i, nodes);
  }

  // Runs a board on from a push or a wait until the player decides again.
  Outcome finish(Runner& run, Chunk& out, Child& ch, bool prune) {
    thread_local uint8_t tmp[MAX_ENCODED];  // so a position costs no allocation
    const std::size_t n = encodeTo(*run.pf, tmp);
    if (!n) return Outcome::Unsettled;
    calmStuck(tmp);
    ch.offset = static_cast<uint32_t>(out.bytes.size());
    ch.length = static_cast<uint32_t>(n);
    ch.hash = Hasher::of(tmp, n);
    out.bytes.insert(out.bytes.end(), tmp, tmp + n);
    if (prune && hopelessBytes(tmp)) return Outcome::Dead;
    return Outcome::State;
  }

  // With pushes false only the waits are followed: a line as short as a
  // push from here is known already, only a win by waiting could be shorter.
  void expand(uint32_t node, const uint8_t* bytes, bool pushesToo, Board& board, Chunk& out,
              const std::atomic<bool>& halt) {
    playField& pf = board.pf();
    board.load(bytes);
    std::vector<std::pair<int, int>>& pushes = board.pushes();  // cell, dir
    pushes.clear();
    for (int y = pushesToo ? BOARD_SIZE - 1 : -1; y >= 0; --y)
      for (int x = 0; x < BOARD_SIZE; ++x)
        if (isBrick(pf.board[x][y]))  // only a brick is ever pushed: most cells need no asking
          for (int dir : {-1, 1})
            if (pushAllowed(pf, x, y, dir)) pushes.push_back({cellIndex(x, y), dir});
    bool fresh = true;  // the board is as loaded: the first push needs no load of its own
    for (auto [c, dir] : pushes) {
      if (halt.load(std::memory_order_relaxed)) return;
      const int x = c % BOARD_SIZE, y = c / BOARD_SIZE;
      Child ch{node, EdgeKind::Push, static_cast<int8_t>(x), static_cast<int8_t>(y), static_cast<int8_t>(dir),
               Outcome::State, 0, 0, 0};
      if (!fresh) board.load(bytes);
      fresh = false;
      if (!pushNow(&pf, x, y, dir)) continue;
      Runner run{&pf, movers, 0, 0, board.shape(), &moverCells};
      int r = run.step();
      while (r != RULES_CLEARED && r != RULES_UNSOLVABLE && !run.settled() && run.frames < cfg.limits.settleFrames) {
        if (cfg.skipQuiet) run.skip(cfg.limits.settleFrames - run.frames - 1, false);
        r = run.step();
      }
      if (r == RULES_CLEARED) ch.outcome = Outcome::Win;
      else if (r == RULES_UNSOLVABLE) ch.outcome = finish(run, out, ch, false) == Outcome::State ? Outcome::Dead : Outcome::Unsettled;
      else if (!run.settled()) ch.outcome = Outcome::Unsettled;
      else ch.outcome = finish(run, out, ch, cfg.prune);
      out.children.push_back(ch);
    }
    if (!movers || halt.load(std::memory_order_relaxed)) return;
    // Waiting: until a mover reaches a cell, or the bricks come to rest again
    // after a mover set them off.
    if (!fresh) board.load(bytes);
    Child ch{node, EdgeKind::Wait, 0, 0, 0, Outcome::State, 0, 0, 0};
    Runner run{&pf, movers, 1, 0, board.shape(), &moverCells};
    std::vector<int> before = restingMovers(pf, moverCells);
    for (;;) {
      if (run.frames >= cfg.limits.moverHorizon) return;
      int r = run.step();
      if (r == RULES_CLEARED) {
        ch.outcome = Outcome::Win;
        break;
      }
      if (r == RULES_UNSOLVABLE) {
        ch.outcome = finish(run, out, ch, false) == Outcome::State ? Outcome::Dead : Outcome::Unsettled;
        break;
      }
      std::vector<int> now = restingMovers(pf, moverCells);
      bool arrived = false;
      for (int m : now)
        if (!std::binary_search(before.begin(), before.end(), m)) arrived = true;
      before = std::move(now);
      if (run.settled() && (arrived || run.calm == 1)) {
        ch.outcome = finish(run, out, ch, cfg.prune);
        break;
      }
      if (cfg.skipQuiet) run.skip(cfg.limits.moverHorizon - run.frames, true);
    }
    out.children.push_back(ch);
  }
};

Search::Search(const playField& start, const levelInfo_t& info, const SearchConfig& cfg)
    : impl_(std::make_unique<Impl>()) {
  Impl& im = *impl_;
  im.cfg = cfg;
  im.info = copyLevelInfo(info);
  im.movers = hasMovers(start);
  im.buildLayout(start);
  // The start as the player first decides: once everything has come to rest.
  Sim s = Sim::fromField(start, *im.info);
  if (!settleSim(s, cfg.limits.settleFrames, im.movers)) {
    startWon_ = s.lastResult() == RULES_CLEARED;
    startLost_ = s.lastResult() == RULES_UNSOLVABLE;
    startUnsettled_ = !s.ended();
    return;
  }
  encodeBoard(*s.field(), im.startBytes);
  im.calmStuck(im.startBytes.data());
}

Search::~Search() = default;

std::vector<uint8_t> Search::bytesOf(uint32_t node) const {
  const Node& n = nodes_.at(node);
  const uint8_t* p = impl_->bytesOf(n);
  return std::vector<uint8_t>(p, p + n.length);
}

bool Search::hopeless(const playField& pf) const {
  std::vector<uint8_t> b;
  return encodeBoard(pf, b) && impl_->hopelessBytes(b.data());
}

std::vector<Edge> Search::winningLine() const {
  std::vector<Edge> line{win_};
  for (uint32_t n = win_.from; nodes_[n].parent != NO_NODE; n = nodes_[n].parent) {
    const Node& nd = nodes_[n];
    line.push_back(Edge{nd.parent, n, nd.kind, nd.x, nd.y, nd.dir});
  }
  std::reverse(line.begin(), line.end());
  return line;
}

SolveStatus Search::run(const std::atomic<bool>* cancel) {
  while (!advance(cancel, LONG_MAX)) {
  }
  return impl_->walk.status;
}

bool Search::finished() const { return impl_->walk.phase == Phase::Ended; }

SolveStatus Search::status() const { return impl_->walk.status; }

bool Search::advance(const std::atomic<bool>* cancel, long slice) {
  using Clock = Walk::Clock;
  Impl& im = *impl_;
  Walk& w = im.walk;
  if (w.phase == Phase::Ended) return true;
  const SolveLimits& lim = im.cfg.limits;
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - w.t0).count(); };
  auto done = [&](SolveStatus s) {
    stats_.states = static_cast<long>(nodes_.size());
    stats_.seconds = elapsed();
    stats_.unsettled = im.incomplete;
    w.status = s;
    w.phase = Phase::Ended;
    // What only the walk needed goes now; the positions stay for the caller.
    Walk left;
    left.phase = w.phase;
    left.status = w.status;
    w = std::move(left);
    return true;
  };
  auto gaveUp = [&](SolveBound why) {
    stats_.bound = why;
    stats_.cancelled = why == SolveBound::Cancelled;
    return done(SolveStatus::GaveUp);
  };
  auto ended = [&] {
    if (w.found) return done(SolveStatus::Solved);
    if (w.capped) return gaveUp(SolveBound::Pushes);
    return done(im.incomplete ? SolveStatus::NeverAtRest : SolveStatus::NoSolution);
  };
  auto heldNow = [&] { return Impl::held(nodes_, edges_, im.arena, im.table) + w.layers; };
  auto note = [&](std::size_t bytes) { stats_.bytes = std::max(stats_.bytes, static_cast<long>(bytes)); };
  // Once a chunk has a winning push, the chunks after it need no pushes
  // (the first win in chunk order is still the one taken).
  const bool shortcut = im.cfg.stopAtWin && !im.cfg.keepEdges;
  // A wide layer is expanded and merged a batch at a time, so what it adds
  // is counted, and bounded, as it grows; a batch is expanded in chunks, on
  // several threads when asked, and merged in order, so that the answer
  // depends neither on the threads nor on how the work was sliced.
  constexpr std::size_t batchSize = 4096, chunkSize = 64;
  long work = 0;  // positions expanded and chunks merged in this call

  for (;;) {
    switch (w.phase) {
      case Phase::Start: {
        w.t0 = Clock::now();
        w.budget = lim.maxMegabytes > 0 ? static_cast<std::size_t>(lim.maxMegabytes) * 1024 * 1024 : SIZE_MAX;
        if (startWon_) {
          win_ = Edge{NO_NODE, WIN_NODE, EdgeKind::Wait, 0, 0, 0};
          return done(SolveStatus::Solved);
        }
        if (startUnsettled_) {
          im.incomplete = true;
          return done(SolveStatus::NeverAtRest);
        }
        if (startLost_ || im.startBytes.empty()) return done(SolveStatus::NoSolution);
        if (im.cfg.prune && im.hopelessBytes(im.startBytes.data())) return done(SolveStatus::NoSolution);
        im.arena = im.startBytes;
        nodes_.push_back(
            Node{NO_NODE, 0, static_cast<uint16_t>(im.startBytes.size()), 0, EdgeKind::Wait, 0, 0, 0, false});
        im.grow(nodes_);
        im.place(0, nodes_);
        im.used = 1;
        w.threads = lim.threads > 0 ? lim.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        w.layer = {0};
        w.depth = 0;
        w.phase = Phase::Layer;
        break;
      }

      case Phase::Layer:
        if (w.layer.empty()) return ended();
        if (w.depth >= lim.maxPushes) {
          w.capped = true;
          return ended();
        }
        w.next = std::vector<uint32_t>();
        w.pending = std::move(w.layer);
        w.layer = std::vector<uint32_t>();
        w.pushWinKnown = false;
        w.phase = Phase::Round;
        break;

      case Phase::Round:
        // The positions of this depth reached by waiting are searched in
        // rounds after those reached by pushing.
        if (w.pending.empty()) {
          stats_.depth = w.depth + 1;
          if (w.found && im.cfg.stopAtWin) return done(SolveStatus::Solved);
          w.layer = std::move(w.next);
          ++w.depth;
          w.phase = Phase::Layer;
          break;
        }
        w.sameDepth = std::vector<uint32_t>();
        w.from = 0;
        w.phase = Phase::Batch;
        break;

      case Phase::Batch:
        if (w.from >= w.pending.size()) {
          w.pending = std::move(w.sameDepth);
          w.sameDepth = std::vector<uint32_t>();
          w.phase = Phase::Round;
          break;
        }
        if (cancel && cancel->load()) return gaveUp(SolveBound::Cancelled);
        if (lim.maxSeconds > 0 && elapsed() > lim.maxSeconds) return gaveUp(SolveBound::Seconds);
        w.to = std::min(w.pending.size(), w.from + batchSize);
        w.chunks = std::vector<Chunk>((w.to - w.from + chunkSize - 1) / chunkSize);
        w.firstWin = w.pushWinKnown ? 0 : SIZE_MAX;
        w.base = heldNow();
        w.inFlight = 0;
        w.at = w.from;
        w.merged = 0;
        w.phase = Phase::Expand;
        break;

      case Phase::Expand: {
        // Expands pending[i] into chunk k; false when a bound stops it.
        auto expandOne = [&](std::size_t i, std::size_t k, Board& board, std::size_t& firstWin,
                             const std::atomic<bool>& halt, auto&& addInFlight) {
          Chunk& out = w.chunks[k];
          const std::size_t had = out.bytes.capacity() + out.children.capacity() * sizeof(Child);
          if (out.children.capacity() == 0) {
            // Room for a typical chunk at once, rather than growing it step by step.
            out.children.reserve(chunkSize * 8);
            out.bytes.reserve(chunkSize * 8 * 24);
          }
          const bool pushes = !shortcut || k <= firstWin;
          im.expand(w.pending[i], im.bytesOf(nodes_[w.pending[i]]), pushes && !w.pushWinKnown, board, out, halt);
          const std::size_t has = out.bytes.capacity() + out.children.capacity() * sizeof(Child);
          if (w.base + addInFlight(has - had) > w.budget) return false;
          // The chunk's last position: whether it holds a winning push.
          if (shortcut && (i + 1 == w.to || (i + 1 - w.from) % chunkSize == 0))
            for (const Child& c : out.children)
              if (c.outcome == Outcome::Win && c.kind == EdgeKind::Push) {
                firstWin = std::min(firstWin, k);
                break;
              }
          return true;
        };
        const int nThreads = static_cast<int>(std::min<std::size_t>(w.threads, w.chunks.size()));
        if (nThreads > 1) {
          // The whole batch at once, each thread taking the next chunk.
          std::atomic<bool> halt{false};
          std::atomic<int> haltWhy{static_cast<int>(SolveBound::None)};
          auto stop = [&](SolveBound why) {
            int none = static_cast<int>(SolveBound::None);
            haltWhy.compare_exchange_strong(none, static_cast<int>(why));
            halt = true;
          };
          std::atomic<std::size_t> nextChunk{0}, inFlight{0}, firstWin{w.firstWin};
          auto worker = [&] {
            Board board(im.layout, im.info.get());
            for (std::size_t k; (k = nextChunk.fetch_add(1)) < w.chunks.size();) {
              const std::size_t end = std::min(w.to, w.from + (k + 1) * chunkSize);
              std::size_t known = SIZE_MAX;
              for (std::size_t i = w.from + k * chunkSize; i < end; ++i) {
                if (halt.load(std::memory_order_relaxed)) return;
                if (cancel && cancel->load()) return stop(SolveBound::Cancelled);
                if (lim.maxSeconds > 0 && elapsed() > lim.maxSeconds) return stop(SolveBound::Seconds);
                known = std::min(known, firstWin.load());
                if (!expandOne(i, k, board, known, halt, [&](std::size_t more) { return inFlight += more; }))
                  return stop(SolveBound::Memory);
              }
              std::size_t cur = firstWin.load();
              while (known < cur && !firstWin.compare_exchange_weak(cur, known)) {
              }
            }
          };
          std::vector<std::thread> pool;
          for (int t = 0; t < nThreads; ++t) pool.emplace_back(worker);
          for (auto& t : pool) t.join();
          w.inFlight = inFlight;
          if (halt) return gaveUp(static_cast<SolveBound>(haltWhy.load()));
          w.at = w.to;
        } else {
          if (!w.board) w.board = std::make_unique<Board>(im.layout, im.info.get());
          const std::atomic<bool> never{false};
          for (; w.at < w.to; ++w.at) {
            if (work >= slice) return false;
            ++work;
            if (cancel && cancel->load()) return gaveUp(SolveBound::Cancelled);
            if (lim.maxSeconds > 0 && elapsed() > lim.maxSeconds) return gaveUp(SolveBound::Seconds);
            if (!expandOne(w.at, (w.at - w.from) / chunkSize, *w.board, w.firstWin, never,
                           [&](std::size_t more) { return w.inFlight += more; }))
              return gaveUp(SolveBound::Memory);
          }
        }
        note(w.base + w.inFlight);
        stats_.expanded += static_cast<long>(w.to - w.from);
        w.phase = Phase::Merge;
        break;
      }

      case Phase::Merge: {
        for (; w.merged < w.chunks.size(); ++w.merged) {
          if (work >= slice) return false;
          ++work;
          Chunk& ch = w.chunks[w.merged];
          for (const Child& c : ch.children) {
            const int cost = w.depth + (c.kind == EdgeKind::Push ? 1 : 0);
            Edge e{c.from, NO_NODE, c.kind, c.x, c.y, c.dir};
            if (c.outcome == Outcome::Unsettled) {
              im.incomplete = true;
              continue;
            }
            if (c.outcome == Outcome::Win) {
              if (cost < w.bestCost) {
                w.bestCost = cost;
                e.to = WIN_NODE;
                win_ = e;
                w.found = true;
              }
              if (im.cfg.keepEdges) {
                Impl::makeRoom(edges_, 1);
                edges_.push_back(Edge{c.from, WIN_NODE, c.kind, c.x, c.y, c.dir});
              }
              continue;
            }
            const bool dead = c.outcome == Outcome::Dead;
            if (dead && !im.cfg.keepEdges) {
              ++stats_.pruned;
              continue;
            }
            const uint8_t* p = ch.bytes.data() + c.offset;
            uint32_t target = im.find(p, c.length, c.hash, nodes_);
            if (target == NO_NODE) {
              if (static_cast<long>(nodes_.size()) >= lim.maxStates) return gaveUp(SolveBound::States);
              // The store after this position, with whatever must grow for it.
              const std::size_t peak = heldNow() + w.inFlight + Impl::growth(im.arena, c.length) +
                                       Impl::growth(nodes_, 1) + im.tableGrowth() +
                                       (im.cfg.keepEdges ? Impl::growth(edges_, 1) : 0);
              if (peak > w.budget) return gaveUp(SolveBound::Memory);
              note(peak);
              im.grow(nodes_);
              target = static_cast<uint32_t>(nodes_.size());
              Impl::makeRoom(nodes_, 1);
              nodes_.push_back(Node{c.from, static_cast<uint32_t>(im.arena.size()), static_cast<uint16_t>(c.length),
                                    static_cast<uint16_t>(cost), c.kind, c.x, c.y, c.dir, dead});
              Impl::makeRoom(im.arena, c.length);
              im.arena.insert(im.arena.end(), p, p + c.length);
              im.place(target, c.hash);
              ++im.used;
              if (!dead) (c.kind == EdgeKind::Push ? w.next : w.sameDepth).push_back(target);
            }
            if (im.cfg.keepEdges) {
              Impl::makeRoom(edges_, 1);
              edges_.push_back(Edge{c.from, target, c.kind, c.x, c.y, c.dir});
            }
          }
          // What the batch held is given back chunk by chunk as it is merged.
          w.inFlight -= std::min<std::size_t>(w.inFlight, ch.bytes.capacity() + ch.children.capacity() * sizeof(Child));
          std::vector<uint8_t>().swap(ch.bytes);
          std::vector<Child>().swap(ch.children);
        }
        w.chunks = std::vector<Chunk>();
        w.layers = (w.next.capacity() + w.sameDepth.capacity() + w.pending.capacity()) * sizeof(uint32_t);
        // Without movers nothing is reached by waiting: the first win is the shortest.
        if (w.found && im.cfg.stopAtWin && (!im.movers || w.bestCost == w.depth)) {
          stats_.depth = w.depth;
          return done(SolveStatus::Solved);
        }
        // Only the line is wanted: a push from here on cannot beat it.
        if (w.found && im.cfg.stopAtWin) w.pushWinKnown = true;
        w.from += batchSize;
        w.phase = Phase::Batch;
        break;
      }

      case Phase::Ended: return true;
    }
  }
}

}  // namespace solve
