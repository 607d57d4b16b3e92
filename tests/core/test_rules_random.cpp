// SPDX-License-Identifier: GPL-3.0-or-later
// Random boards of every object type, random pushes and teleports, thousands
// of frames: after every frame each object must be in exactly one place.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "support/board_fixture.h"

namespace {

// Carries state from one frame to the next (the live objects and the progress of each object in
// flight), so one Checker must see every frame of a board in order, starting from the first frame.
struct Checker {
  std::set<brickType*> alive;  // every object the field has ever held, minus the removed
  // For each object in flight: where it was at the last frame, and for how
  // many frames in a row it has not moved on. Every frame of a move advances
  // it, except the one that starts it.
  struct Flight {
    std::vector<int> state;
    int still = 0;
  };
  // check drops an entry once its object is no longer on movingList, so a later move from the same
  // spot starts again with still at 0.
  std::map<brickType*, Flight> inFlight;

  // Returns a description of the first broken invariant, or "".
  std::string check(playField& pf, int removedNow) {
    std::ostringstream err;
    std::map<brickType*, int> seen;
    // Marks each cell that a moving or vanishing object accounts for; a blocker cell left unmarked
    // at the end is a reservation nobody holds.
    bool reservedBy[BOARD_SIZE][BOARD_SIZE] = {};
    for (int x = 0; x < BOARD_SIZE; ++x) {
      for (int y = 0; y < BOARD_SIZE; ++y) {
        brickType* b = pf.board[x][y];
        // Blocker cells stand for objects in flight or vanishing, which are counted through the
        // two lists below instead.
        if (!b || b == pf.blocker) continue;
        ++seen[b];
        if (b->sx != x || b->sy != y || b->dx != x || b->dy != y)
          err << "object in (" << x << "," << y << ") thinks it is at (" << b->sx << "," << b->sy << ")/("
              << b->dx << "," << b->dy << "); ";
        if (b->moveXspeed || b->moveYspeed) err << "resting object with speed; ";
        if (b->pxx != cellPx(x) || b->pxy != cellPy(y)) err << "resting object off its tile; ";
        if (b->type == RESERVED) err << "a second blocker; ";
      }
    }
    // The list walk starts at next, past the head node, which holds no object.
    for (listItem* it = pf.movingList->next; it; it = it->next) {
      brickType* b = listData<brickType>(it);
      ++seen[b];
      // Skips the reservation checks, because indexing pf.board with an off-board coordinate would
      // read outside the array.
      if (!onBoard(b->sx, b->sy) || !onBoard(b->dx, b->dy)) {
        err << "moving object off the board; ";
        continue;
      }
      if (pf.board[b->sx][b->sy] != pf.blocker || pf.board[b->dx][b->dy] != pf.blocker)
        err << "moving object from (" << b->sx << "," << b->sy << ") to (" << b->dx << "," << b->dy
            << ") without both cells reserved; ";
      reservedBy[b->sx][b->sy] = reservedBy[b->dx][b->dy] = true;
      Flight& f = inFlight[b];
      std::vector<int> state{b->sx, b->sy, b->dx, b->dy, b->pxx, b->pxy};
      // A new entry starts with an empty state, so the first sighting gives still 0. An unchanged
      // second frame gives 1, which is allowed for the frame that starts a move. A third unchanged
      // frame gives 2 and is reported as stuck.
      f.still = state == f.state ? f.still + 1 : 0;
      f.state = state;
      if (f.still > 1)
        err << "object of type " << b->type << " stuck in flight from (" << b->sx << "," << b->sy
            << ") to (" << b->dx << "," << b->dy << ") at " << b->pxx << "," << b->pxy << " speed "
            << b->moveXspeed << "," << b->moveYspeed << "; ";
    }
    for (listItem* it = pf.removeList->next; it; it = it->next) {
      brickType* b = listData<brickType>(it);
      ++seen[b];
      if (!isBrick(b)) err << "vanishing non-brick; ";
      if (!onBoard(b->dx, b->dy) || pf.board[b->dx][b->dy] != pf.blocker)
        err << "vanishing brick without its cell reserved; ";
      else
        reservedBy[b->dx][b->dy] = true;
    }
    // Forgets flights of objects that have stopped, so an object that lands and later sets off
    // from the same cell and pixels is not taken for stuck.
    for (auto it = inFlight.begin(); it != inFlight.end();) {
      bool moving = false;
      for (listItem* n = pf.movingList->next; n; n = n->next) moving |= n->data == it->first;
      it = moving ? std::next(it) : inFlight.erase(it);
    }
    for (int x = 0; x < BOARD_SIZE; ++x)
      for (int y = 0; y < BOARD_SIZE; ++y)
        if (pf.board[x][y] == pf.blocker && !reservedBy[x][y])
          err << "cell (" << x << "," << y << ") reserved by nobody; ";
    // seen counts each pointer found on the board and in both lists, so a count above 1 means the
    // same object sits in two places.
    for (auto& [b, n] : seen) {
      if (n != 1) err << "object in " << n << " places; ";
      if (!alive.count(b)) err << "unknown object; ";
      if (b->pxx < cellPx(0) || b->pxx > cellPx(10) || b->pxy < cellPy(0) || b->pxy > cellPy(10))
        err << "object drawn outside the board; ";
    }
    // Objects alive last frame but found nowhere now must equal what doRules removed this frame:
    // alive 12, seen 10 and removedNow 2 pass.
    int missing = static_cast<int>(alive.size()) - static_cast<int>(seen.size());
    if (missing != removedNow) err << missing << " objects gone but " << removedNow << " removed; ";
    // The missing objects are dropped from alive only when the counts agree.
    if (missing == removedNow) {
      // Forget the removed ones.
      for (auto it = alive.begin(); it != alive.end();) it = seen.count(*it) ? std::next(it) : alive.erase(it);
    }
    return err.str();
  }
};

}  // namespace

TEST(RandomPlay, EveryObjectStaysInExactlyOnePlace) {
  // A fixed seed makes every failing board and step reproducible from the board text printed with
  // the failure.
  std::mt19937 rng(20261217);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  long frames = 0;
  int boards = 200;
  for (int n = 0; n < boards; ++n) {
    playField pf;
    levelInfo_t info;
    cursorType cur{};
    initCursor(&cur);
    std::vector<std::string> rows(BOARD_SIZE, std::string(BOARD_SIZE, '.'));
    // The upper bound sizeof pool - 2 is the index of the last character, so the terminating null
    // is never drawn.
    const char pool[] = "1234567890123456789012345VVHH<>G####";
    // density is the chance, in percent, that a cell gets an object.
    int density = uni(25, 75);
    for (auto& r : rows)
      for (char& c : r)
        if (uni(0, 99) < density) c = pool[uni(0, static_cast<int>(sizeof pool) - 2)];
    fixture::fill(pf, rows);
    pf.levelInfo = &info;
    // Between zero and five teleports, with any cells from 0 to 10, so a source may repeat or
    // equal its destination.
    for (int t = uni(0, 5); t > 0; --t)
      teleAddToList(info.teleList, uni(0, 10), uni(0, 10), uni(0, 10), uni(0, 10));
    // Movers start either way.
    for (auto& col : pf.board)
      for (brickType* b : col)
        if (b && isMover(b)) b->dir = uni(0, 1);

    Checker ch;
    for (auto& col : pf.board)
      for (brickType* b : col)
        if (b) ch.alive.insert(b);

    std::string board;
    for (auto& r : rows) board += r + "\n";
    int removed = 0;
    for (int step = 0; step < 400; ++step) {
      // The player: steer, grab, let go, push.
      if (uni(0, 3) == 0) moveCursor(&cur, uni(-1, 1), uni(-1, 1), uni(0, 1));
      updateCursor(&cur);
      if (uni(0, 9) == 0) cur.lock = !cur.lock;
      if (uni(0, 2) == 0) {
        // The cell is drawn at random, not taken from the cursor, so pushes hit any brick that
        // brickUnderCursor returns.
        brickType* b = brickUnderCursor(&pf, uni(0, 10), uni(0, 10));
        if (b) curMoveBrick(&pf, b, uni(0, 1) ? 1 : -1);
      }
      simField(&pf, &cur);
      int r = doRules(&pf);
      // Results of 0 or below are win, loss or nothing, not removals, so they are not counted.
      if (r > 0) removed += r;
      ++frames;
      std::string err = ch.check(pf, removed);
      // Reset after each check, because check compares against the removals of this frame only.
      removed = 0;
      ASSERT_EQ(err, "") << "board " << n << " step " << step << "\n" << board;
      ASSERT_TRUE(onBoard(cur.x, cur.y) && onBoard(cur.dx, cur.dy));
    }
  }
  // 200 boards of 400 steps each give 80000 frames; a smaller count means a board stopped early.
  EXPECT_EQ(frames, 80000);
}
