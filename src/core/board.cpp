// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/board.h"

#include <cstdio>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "core/cursor.h"
#include "core/levels.h"
#include "core/strutil.h"
#include "core/teleport.h"
#include "platform/safeopen.h"

namespace {
brickType*& cell(playField* pf, int x, int y) { return pf->board[x][y]; }

void emit(playField* pf, BoardEventKind kind, brickType* b, int px, int py, int fromPx = 0,
          int fromPy = 0) {
  if (pf->listener) pf->listener(pf, BoardEvent{kind, b, px, py, fromPx, fromPy});
}

bool isReserved(const brickType* b) { return b && b->type == RESERVED; }

// Unlinks node from l and releases the node (not its element); returns the
// node that followed it, so a walk can go on from there.
listItem* unlinkNode(listItem* l, listItem* node) {
  listItem* next = node->next;
  listRemoveItem(l, node);
  delete node;
  return next;
}

void freeObjectList(listItem*& l) {
  freeList(l);
  l = nullptr;
}

// Left, up, right, down neighbour walls -> shape (see the wall image layout:
// 0-8 the nine pieces of a filled block, 9/13/12 a vertical bar, 10/14/11 a
// horizontal bar, 15 a lone wall).
constexpr int wallShapes[16] = {15, 9, 10, 0, 12, 13, 6, 3, 11, 2, 14, 1, 8, 5, 7, 4};
}  // namespace

playField::~playField() { freeField(this); }

namespace {
// The copy of one object of from in to: the blocker stays the blocker, and
// an object met twice (in its cell and in a list) is copied once.
brickType* copyObject(const brickType* src, const playField& from, playField& to,
                      std::unordered_map<const brickType*, brickType*>& copies) {
  if (!src) return nullptr;
  if (src == from.blocker) return to.blocker;
  auto [it, fresh] = copies.try_emplace(src, nullptr);
  if (fresh) it->second = new brickType(*src);
  return it->second;
}

listItem* copyList(const listItem* src, const playField& from, playField& to,
                   std::unordered_map<const brickType*, brickType*>& copies) {
  if (!src) return nullptr;
  listItem* l = initList();
  for (const listItem* it = src->next; it; it = it->next)
    listAddData(l, copyObject(static_cast<const brickType*>(it->data), from, to, copies));
  return l;
}
}  // namespace

playField::playField(const playField& from) : levelInfo(from.levelInfo) {
  if (from.blocker) blocker = new brickType(*from.blocker);
  std::unordered_map<const brickType*, brickType*> copies;
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y) board[x][y] = copyObject(from.board[x][y], from, *this, copies);
  movingList = copyList(from.movingList, from, *this, copies);
  removeList = copyList(from.removeList, from, *this, copies);
}

playField& playField::operator=(const playField& from) {
  if (this == &from) return *this;
  playField copy(from);
  BoardListener keep = std::move(listener);
  *this = std::move(copy);
  listener = std::move(keep);
  return *this;
}

void playField::takeFrom(playField& from) noexcept {
  levelInfo = from.levelInfo;
  blocker = from.blocker;
  movingList = from.movingList;
  removeList = from.removeList;
  listener = std::move(from.listener);
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y) {
      board[x][y] = from.board[x][y];
      from.board[x][y] = nullptr;
    }
  from.blocker = nullptr;
  from.movingList = nullptr;
  from.removeList = nullptr;
}

playField::playField(playField&& from) noexcept { takeFrom(from); }

playField& playField::operator=(playField&& from) noexcept {
  if (this == &from) return *this;
  freeField(this);
  takeFrom(from);
  return *this;
}

int isWall(playField* pf, int x, int y) {
  if (!onBoard(x, y)) return 0;
  brickType* b = cell(pf, x, y);
  return b && b->type == STDWALL;
}

void setWallType(playField* pf, int x, int y) {
  brickType* b = onBoard(x, y) ? cell(pf, x, y) : nullptr;
  if (!b) return;
  int idx = isWall(pf, x - 1, y) << 3 | isWall(pf, x, y - 1) << 2 | isWall(pf, x + 1, y) << 1 |
            isWall(pf, x, y + 1);
  b->wall = wallShapes[idx];
}

void boardSetWalls(playField* pf) {
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (isWall(pf, x, y)) setWallType(pf, x, y);
}

void freeField(playField* pf) {
  for (int y = 0; y < BOARD_SIZE; ++y) {
    for (int x = 0; x < BOARD_SIZE; ++x) {
      brickType*& c = cell(pf, x, y);
      if (c && c != pf->blocker) delete c;
      c = nullptr;
    }
  }
  // Objects in flight or vanishing are in no cell but still belong to the
  // field: release them with their lists.
  for (listItem* l : {pf->movingList, pf->removeList}) {
    if (!l) continue;
    for (listItem* it = l->next; it; it = it->next) delete listData<brickType>(it);
  }
  delete pf->blocker;
  pf->blocker = nullptr;
  freeObjectList(pf->movingList);
  freeObjectList(pf->removeList);
}

brickType* mkBrick(int type, int x, int y) {
  brickType* b = new brickType();
  b->type = type;
  b->sx = b->dx = x;
  b->sy = b->dy = y;
  b->pxx = cellPx(x);
  b->pxy = cellPy(y);
  b->tl = VANISH_TICS;
  return b;
}

// ---- movement ----

int moveBrick(playField* pf, int x, int y, int dirx, int diry, int block, int speed) {
  int nx = x + dirx, ny = y + diry;
  if (!onBoard(x, y) || !onBoard(nx, ny)) return 0;
  brickType* b = cell(pf, x, y);
  // The blocker stands for objects elsewhere; it never travels itself.
  if (!b || isReserved(b)) return 0;
  b->dmx = 0;
  if (y < BOARD_SIZE - 1) {
    brickType* u = cell(pf, x, y + 1);
    if (u && !standAllows(u->type, dirx)) return 0;
  }
  brickType* d = cell(pf, nx, ny);
  if (d && (block || !isReserved(d))) return 0;
  b->moveXspeed = dirx * speed;
  b->moveYspeed = diry * speed;
  b->dx = nx;
  b->dy = ny;
  b->sx = x;
  b->sy = y;
  listAddData(pf->movingList, b);
  cell(pf, nx, ny) = pf->blocker;
  cell(pf, x, y) = pf->blocker;
  return 1;
}

bool standAllows(int underType, int dir) {
  if (underType == GLUE) return false;
  if (underType == ONEWAYLEFT && dir == 1) return false;
  if (underType == ONEWAYRIGHT && dir == -1) return false;
  return true;
}

bool pushAllowed(const playField& pf, int x, int y, int dir) {
  if (!onBoard(x, y) || !onBoard(x + dir, y) || (dir != 1 && dir != -1)) return false;
  brickType* b = pf.board[x][y];
  if (!isBrick(b) || b->moveXspeed != 0 || b->moveYspeed != 0 || b->sx != x || b->sy != y) return false;
  if (pf.board[x + dir][y]) return false;
  if (y < BOARD_SIZE - 1)
    if (const brickType* u = pf.board[x][y + 1]; u && !standAllows(u->type, dir)) return false;
  return !isBrickFalling(const_cast<playField*>(&pf), b);
}

int horizMover(playField* pf, int x, int y, int dir) {
  int nx = x + dir;
  if (!onBoard(x, y) || !onBoard(nx, y)) return 0;
  if (cell(pf, nx, y)) return 0;
  moveBrick(pf, x, y, dir, 0, 1, MOVER_SPEED);
  for (int row = y - 1; row >= 0; --row) {
    brickType* b = cell(pf, x, row);
    if (!b || !isBrick(b)) break;
    if (!cell(pf, nx, row)) moveBrick(pf, x, row, dir, 0, 1, MOVER_SPEED);
  }
  return 1;
}

int vertMover(playField* pf, int x, int y, int dir) {
  int ny = y + dir;
  if (!onBoard(x, y) || !onBoard(x, ny)) return 0;
  brickType* b = cell(pf, x, y);
  if (!b || !(isBrick(b) || isMover(b))) return 0;
  if (cell(pf, x, ny) && !vertMover(pf, x, ny, dir)) return 0;
  moveBrick(pf, x, y, 0, dir, 0, MOVER_SPEED);
  return 1;
}

brickType* findMoving(playField* pf, int x, int y) {
  if (!onBoard(x, y) || !pf->movingList) return nullptr;
  if (!isReserved(cell(pf, x, y))) return nullptr;
  for (listItem* it = pf->movingList->next; it; it = it->next) {
    brickType* m = listData<brickType>(it);
    if ((m->sx == x && m->sy == y) || (m->dx == x && m->dy == y)) return m;
  }
  return nullptr;
}

int isBrickFalling(playField* pf, brickType* b) {
  if (b->sy >= BOARD_SIZE - 1) return 0;
  if (!onBoard(b->sx, b->sy + 1)) return 0;
  brickType* u = cell(pf, b->sx, b->sy + 1);
  if (!u) return 1;
  if (!isReserved(u)) return 0;
  brickType* m = findMoving(pf, b->sx, b->sy + 1);
  if (!m) return 0;
  if (m == b) return 1;
  if (m->pxx != b->pxx || m->moveXspeed != b->moveXspeed || m->moveYspeed != b->moveYspeed)
    return 1;
  return 0;
}

int curMoveBrick(playField* pf, brickType* b, int dir) {
  if (isBrickFalling(pf, b)) return 0;
  if (b->moveXspeed == 0 && b->moveYspeed == 0) {
    if (!pushAllowed(*pf, b->sx, b->sy, dir)) return 0;
    return moveBrick(pf, b->sx, b->sy, dir, 0, 1, PUSH_SPEED);
  }
  bool against = (dir > 0 && b->moveXspeed < 0) || (dir < 0 && b->moveXspeed > 0);
  if (b->moveYspeed != 0 || against) {
    if (b->dmx == 0) {
      b->dmx = dir;
      return 1;
    }
    return 0;
  }
  return 0;
}

brickType* brickUnderCursor(playField* pf, int x, int y) {
  if (!onBoard(x, y)) return nullptr;
  brickType* m = findMoving(pf, x, y);
  if (!m) m = cell(pf, x, y);
  if (!m) return nullptr;
  return isBrick(m) ? m : nullptr;
}

brickType* cursorGrab(playField* pf, cursorType* cur, bool* grabbed) {
  brickType* b = brickUnderCursor(pf, cur->dx, cur->dy);
  const bool now = b && !cur->lock;
  if (now) {
    cur->lock = 1;
    b->curLock = 1;
    cur->x = cur->dx;
    cur->y = cur->dy;
    cur->px = b->pxx - 4;
    cur->py = b->pxy - 4;
  }
  if (grabbed) *grabbed = now;
  return b;
}

// ---- the simulation step ----

namespace {
// Step 1: advance everything in flight and land what has arrived.
void advanceMoving(playField* pf, cursorType* cur) {
  bool lock = cur && cur->lock;
  listItem* it = pf->movingList->next;
  while (it) {
    brickType* b = listData<brickType>(it);
    int distX = cellPx(b->dx) - b->pxx;
    int distY = cellPy(b->dy) - b->pxy;
    if (distX || distY) {
      if (distX) {
        int target = cellPx(b->dx);
        b->pxx += b->moveXspeed;
        if (b->moveXspeed < 0 && b->pxx < target) b->pxx = target;
        if (b->moveXspeed > 0 && b->pxx > target) b->pxx = target;
      }
      if (distY) b->pxy += b->moveYspeed;
      if (lock && b->curLock) {
        cur->px = b->pxx - 4;
        cur->py = b->pxy - 4;
      } else {
        b->curLock = 0;
      }
      it = it->next;
      continue;
    }
    // Arrived: its last pixel step was taken in an earlier frame.
    if (lock && b->curLock) {
      cur->x = cur->dx = b->dx;
      cur->y = cur->dy = b->dy;
    }
    if (!lock) b->curLock = 0;
    bool fell = isBrick(b) && b->moveYspeed > 0;
    // Destination first: a source cell that another object has meanwhile
    // reserved as its destination is emptied here and filled again when that
    // object lands later in this walk or in a later step.
    cell(pf, b->dx, b->dy) = b;
    cell(pf, b->sx, b->sy) = nullptr;
    b->sx = b->dx;
    b->sy = b->dy;
    b->moveXspeed = b->moveYspeed = 0;
    it = unlinkNode(pf->movingList, it);
    if (fell && (b->sy == BOARD_SIZE - 1 || cell(pf, b->sx, b->sy + 1)))
      emit(pf, BoardEventKind::Landed, b, b->pxx, b->pxy);
  }
}

// A brick resting above a reserved cell may be carried off by what travels
// beneath it: a horizontal mover, or a column that a vertical mover lowers.
void ride(playField* pf, brickType* b, int x, int y) {
  brickType* m = findMoving(pf, x, y + 1);
  if (!m) return;
  int rounds = listSize(pf->movingList);
  for (int i = 0; i < rounds && m; ++i) {
    if (m->type == MOVERHORIZ) {
      if (m->sx != b->dx) return;  // passing underneath from the side
      if (moveBrick(pf, x, y, m->dx - m->sx, 0, 1, MOVER_SPEED)) {
        b->moveXspeed = m->moveXspeed;
        b->pxx = m->pxx - m->moveXspeed;
        return;
      }
    } else if (m->type == MOVERVERT && m->sy < m->dy) {
      brickType* m2 = findMoving(pf, x, y + 1);
      if (!m2) return;
      if (moveBrick(pf, x, y, 0, m2->dy - m2->sy, 0, MOVER_SPEED)) {
        b->pxy = m2->pxy - CELL_SIZE;
        b->moveYspeed = m2->moveYspeed;
        return;
      }
      m = m2;
      continue;
    }
    // Look further down only through what is carried along by the thing
    // below it: a brick that falls, or slides off at its own speed, carries
    // nothing, and a brick standing on it must not ride what lies beneath.
    brickType* below = findMoving(pf, x, m->dy + 1);
    if (below && isBrick(m) &&
        (below->moveXspeed != m->moveXspeed || below->moveYspeed != m->moveYspeed))
      return;
    m = below;
  }
}

// A blocked mover loses a tic of its patience and turns round once it has
// none left.
void moverBlocked(brickType* m) {
  m->tl -= 1;
  if (m->tl <= 0) {
    m->dir = m->dir ? 0 : 1;
    m->tl = MOVER_PATIENCE_TICS;
  }
}

// Step 3: the scan, bottom row first.
void scan(playField* pf, cursorType* cur) {
  for (int y = BOARD_SIZE - 1; y >= 0; --y) {
    int posX = cellPx(0);
    for (int x = 0; x < BOARD_SIZE; ++x, posX += CELL_SIZE) {
      brickType* o = cell(pf, x, y);
      if (!o || o->checked) continue;
      // Walls and glue never move and nothing here concerns them; their
      // mark would only be cleared again after the scan.
      if (o->type == STDWALL || o->type == GLUE) continue;
      o->checked = 1;

      if (isBrick(o)) {
        // Held means held now: a brick touched earlier and let go (or left
        // for another) must not take the cursor over when it moves later.
        o->curLock = cur && cur->lock && cur->x == x && cur->y == y;
        if (y < BOARD_SIZE - 1) {
          brickType* below = cell(pf, x, y + 1);
          if (!below)
            moveBrick(pf, x, y, 0, 1, 1, FALL_SPEED);
          else if (isReserved(below))
            ride(pf, o, x, y);
        }
      }

      o = cell(pf, x, y);
      if (o && o->type == MOVERHORIZ) {
        if (!horizMover(pf, x, y, o->dir == 1 ? 1 : -1)) moverBlocked(o);
      } else if (o && o->type == MOVERVERT) {
        int ok;
        if (o->dir == 1) {
          ok = vertMover(pf, x, y, -1);
        } else {
          int count = 0;
          while (y - count - 1 >= 0) {
            brickType* a = cell(pf, x, y - count - 1);
            if (!a || !isBrick(a)) break;
            ++count;
          }
          ok = vertMover(pf, x, y - count, 1);
        }
        if (!ok) moverBlocked(o);
      }

      o = cell(pf, x, y);
      if (isOneWay(o) && y > 0) {
        brickType* above = cell(pf, x, y - 1);
        if (above && isBrick(above) && above->moveXspeed == 0 && above->moveYspeed == 0) {
          int d = o->type == ONEWAYLEFT ? -1 : 1;
          if (moveBrick(pf, x, y - 1, d, 0, 1, ONEWAY_SPEED))
            emit(pf, BoardEventKind::OneWayPush, above, posX, cellPy(y - 1));
        }
      }
    }
  }
}

// Step 4: clear the marks and give queued pushes their one chance.
void afterScan(playField* pf) {
  for (int y = BOARD_SIZE - 1; y >= 0; --y) {
    for (int x = 0; x < BOARD_SIZE; ++x) {
      brickType* b = cell(pf, x, y);
      if (!b) continue;
      b->checked = 0;
      if (isBrick(b) && b->dmx != 0) {
        curMoveBrick(pf, b, b->dmx);
        b->dmx = 0;
      }
    }
  }
}
}  // namespace

void simField(playField* pf, cursorType* cur) {
  if (!pf->movingList || !pf->blocker) return;
  advanceMoving(pf, cur);
  doTelePort(pf, cur);
  scan(pf, cur);
  afterScan(pf);
}

int doRules(playField* pf) {
  if (!pf->movingList || !pf->removeList || !pf->blocker) return 0;
  int kinds[11] = {};
  int bricks = 0;
  int removed = 0;
  for (listItem* it = pf->movingList->next; it; it = it->next)
    if (isBrick(listData<brickType>(it))) ++bricks;

  static constexpr int nb[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (int y = BOARD_SIZE - 1; y >= 0; --y) {
    for (int x = 0; x < BOARD_SIZE; ++x) {
      brickType* b = cell(pf, x, y);
      if (!b || !isBrick(b)) continue;
      ++kinds[b->type];
      ++bricks;
      if (isBrickFalling(pf, b)) continue;
      for (const auto& d : nb) {
        int nx = x + d[0], ny = y + d[1];
        if (!onBoard(nx, ny)) continue;
        brickType* n = cell(pf, nx, ny);
        if (n && n->type == b->type && !isBrickFalling(pf, n)) {
          b->dir = 1;
          listAddData(pf->removeList, b);
          break;
        }
      }
    }
  }

  listItem* it = pf->removeList->next;
  while (it) {
    brickType* b = listData<brickType>(it);
    ++bricks;
    if (b->dir == 1) {
      emit(pf, BoardEventKind::PairVanishes, b, b->pxx, b->pxy);
      cell(pf, b->dx, b->dy) = pf->blocker;
      b->dir = 0;
      b->tl = VANISH_TICS;
      it = it->next;
      continue;
    }
    b->tl -= 1;
    if (b->tl <= 0) {
      cell(pf, b->dx, b->dy) = nullptr;
      delete b;
      it = unlinkNode(pf->removeList, it);
      ++removed;
      continue;
    }
    it = it->next;
  }

  if (removed) return removed;
  if (pf->removeList->next || pf->movingList->next) return bricks == 0 ? RULES_CLEARED : RULES_PLAYING;
  for (int k = 1; k <= 10; ++k)
    if (kinds[k] == 1) return RULES_UNSOLVABLE;
  return bricks == 0 ? RULES_CLEARED : RULES_PLAYING;
}

// ---- teleports ----

void doTelePort(playField* pf, cursorType* cur) {
  if (!pf->levelInfo || !pf->levelInfo->teleList) return;
  for (listItem* it = pf->levelInfo->teleList->next; it; it = it->next) {
    telePort_t* t = listData<telePort_t>(it);
    // The reader refuses teleports off the board; the editor may still hand
    // us anything, and a cell outside the board is never addressed.
    if (!onBoard(t->sx, t->sy) || !onBoard(t->dx, t->dy)) continue;
    brickType* b = cell(pf, t->sx, t->sy);
    if (!b || !isBrick(b) || cell(pf, t->dx, t->dy)) continue;
    telePortBrick(pf, t, cur);
  }
}

void telePortBrick(playField* pf, telePort_t* t, cursorType* cur) {
  if (!onBoard(t->sx, t->sy) || !onBoard(t->dx, t->dy)) return;
  brickType* b = cell(pf, t->sx, t->sy);
  if (!b || !isBrick(b)) return;
  int fromX = b->pxx, fromY = b->pxy;
  cell(pf, t->dx, t->dy) = b;
  cell(pf, t->sx, t->sy) = nullptr;
  b->pxx = cellPx(t->dx);
  b->pxy = cellPy(t->dy);
  b->dx = b->sx = t->dx;
  b->dy = b->sy = t->dy;
  if (cur && cur->lock && cur->x == t->sx && cur->y == t->sy) {
    b->curLock = 1;
    cur->px = b->pxx - 4;
    cur->py = b->pxy - 4;
    cur->x = cur->dx = b->dx;
    cur->y = cur->dy = b->dy;
  }
  emit(pf, BoardEventKind::Teleported, b, b->pxx, b->pxy, fromX, fromY);
}

// ---- the data block of a level file ----

int loadField(playField* pf, const std::string& file) {
  std::string text;
  if (safeReadFile(file, TEXT_FILE_MAX, text) != FileStatus::Ok) {
    freeField(pf);
    pf->movingList = initList();
    pf->removeList = initList();
    pf->blocker = mkBrick(RESERVED, 0, 0);
    std::printf("%s %i Board: couldn't open '%s'\n", "board", 128, file.c_str());
    return 0;
  }
  return loadFieldFromText(pf, text, file);
}

int loadFieldFromText(playField* pf, const std::string& text, const std::string& file) {
  freeField(pf);
  pf->movingList = initList();
  pf->removeList = initList();
  pf->blocker = mkBrick(RESERVED, 0, 0);

  std::istringstream in(text);
  std::string line;
  bool found = false;
  int dataLine = 0;  // the file's line of "[data]"; row y is on line dataLine + 1 + y
  while (levelReadLine(in, line)) {
    ++dataLine;
    if (line == "[data]") {
      found = true;
      break;
    }
  }
  if (!found) {
    std::printf("loadField(); '%s' has no [data] line\n", file.c_str());
    return 0;
  }

  // Carriage returns anywhere in the block are skipped.
  auto next = [&in]() {
    int c;
    do c = in.get(); while (c == '\r');
    return c;
  };
  auto fail = [pf, &file, dataLine](const char* why, int row) {
    levelWarn(file, dataLine + 1 + row, "row " + std::to_string(row) + ": " + why + "; the level cannot be loaded");
    for (int y = 0; y < BOARD_SIZE; ++y)
      for (int x = 0; x < BOARD_SIZE; ++x) {
        delete cell(pf, x, y);
        cell(pf, x, y) = nullptr;
      }
    return 0;
  };
  // Rows and columns are counted from 0, as the pack maker's guide and the
  // teleports count them; a short row or a missing row loads with empty
  // cells, and says so.
  auto warnAt = [&file, dataLine](int row, const std::string& what) {
    levelWarn(file, dataLine + 1 + row, "row " + std::to_string(row) + ": " + what);
  };
  auto shortRow = [&warnAt](int row, int cells) {
    if (cells < BOARD_SIZE)
      warnAt(row, "only " + std::to_string(cells) + " cells, not " + std::to_string(BOARD_SIZE) +
                      " (the rest are empty)");
  };
  int x = 0, y = 0;
  for (;;) {
    int c = next();
    if (c == '\n') {
      shortRow(y, x);
      if (++y >= BOARD_SIZE) break;
      x = 0;
      continue;
    }
    if (x >= BOARD_SIZE) return fail(c == EOF ? "the file ends without its last line feed" : "more than 11 cells", y);
    if (c == EOF) {
      // A row cut off by the end of the file, then every row never written.
      if (x > 0) {
        shortRow(y, x);
        ++y;
      }
      if (y < BOARD_SIZE)
        levelWarn(file, 0, "only " + std::to_string(y) + " rows, not " + std::to_string(BOARD_SIZE) +
                               " (the rest are empty)");
      break;
    }
    std::string two(1, static_cast<char>(c));
    int c2 = next();
    if (c2 != EOF) two += static_cast<char>(c2);
    // Two digits, or one digit with a blank on either side.
    auto digit = [](char d) { return d >= '0' && d <= '9'; };
    const bool number = two.size() == 2 && ((digit(two[0]) && digit(two[1])) ||
                                            (two[0] == ' ' && digit(two[1])) ||
                                            (digit(two[0]) && two[1] == ' '));
    int v = lenientInt(two);
    if (!number) {
      std::string shown;
      for (char ch : two) shown += ch == '\n' ? std::string("\\n") : std::string(1, ch);
      warnAt(y, "column " + std::to_string(x) + ": '" + shown + "' is not a two-digit number (read as " +
                    std::to_string(v) + ")");
    }
    if (v < 0 || v > STDWALL) {
      warnAt(y, "column " + std::to_string(x) + ": unknown object " + std::to_string(v) + " (left empty)");
      v = 0;
    }
    if (v) cell(pf, x, y) = mkBrick(v, x, y);
    ++x;
    if (c2 == EOF) {
      shortRow(y, x);
      if (y + 1 < BOARD_SIZE)
        levelWarn(file, 0, "only " + std::to_string(y + 1) + " rows, not " + std::to_string(BOARD_SIZE) +
                               " (the rest are empty)");
      break;
    }
  }
  boardSetWalls(pf);
  return 1;
}
