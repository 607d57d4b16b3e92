// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board of one level and everything that moves on it. Headless: no SDL
// here, so the rules run in tests, tools and benchmarks at full speed.

#include <functional>
#include <string>

#include "core/list.h"
#include "core/rules.h"

struct levelInfo_t;
struct cursorType;
struct telePort_t;

constexpr int BOARD_SIZE = 11;   // cells per row and per column
constexpr int CELL_SIZE = 20;    // board pixels per cell, both ways

// Object type codes; 1-10 are the matchable brick kinds, 0 an empty cell.
enum {
  MOVERVERT = 11,
  MOVERHORIZ = 12,
  ONEWAYLEFT = 13,
  ONEWAYRIGHT = 14,
  GLUE = 15,
  STDWALL = 16,
  RESERVED = 17,
};

// What the rules tell whoever listens to a field: the game answers with
// sounds and particle bursts, a search or a test listens to nothing (or
// counts). The rules never call out to sound, drawing or the clock.
enum class BoardEventKind {
  Landed,        // a falling brick came to rest on something
  OneWayPush,    // a one-way block started to carry the brick above it
  PairVanishes,  // a brick of a touching pair started to vanish
  Teleported,    // a brick jumped through a teleport
};

struct brickType;
struct playField;

struct BoardEvent {
  BoardEventKind kind;
  brickType* brick;           // the brick concerned
  int px = 0, py = 0;         // board position where it happened
  int fromPx = 0, fromPy = 0; // Teleported: where the brick jumped from
};

using BoardListener = std::function<void(playField* pf, const BoardEvent& e)>;

// One object on the board.
struct brickType {
  int type = 0;
  int dx = 0, dy = 0;            // destination cell while moving, else = sx, sy
  int sx = 0, sy = 0;            // the cell it rests in or is leaving
  int dmx = 0;                   // queued horizontal push: -1, +1, 0 none
  int moveXspeed = 0, moveYspeed = 0;  // board pixels per tic
  int pxx = 0, pxy = 0;          // the tile's top-left corner in board pixels (cell 0,0 at 0,0)
  int curLock = 0;               // the player's cursor holds it
  int dir = 0;                   // movers: travel direction; vanishing: marked this call
  int tl = VANISH_TICS;          // movers: patience left; vanishing: time left (tics)
  int checked = 0;               // examined by the current scan
  int wall = 0;                  // wall shape 0-15
};

// The field of one level. It owns its objects, the blocker and both lists
// (not levelInfo, which the caller owns). The destructor releases what is
// left, so a field can never leak; freeField may be called before that.
//
// A field is a value: a copy owns objects of its own, in the same cells and
// the same list order, sharing the level description, so it continues
// exactly as the original would (a pair halfway through vanishing, a brick
// halfway through a ride). A copy runs silently until it is given a
// listener of its own: whoever listens to the original is not told of what
// happens on a search's or a snapshot's board.
struct playField {
  levelInfo_t* levelInfo = nullptr;
  brickType* board[BOARD_SIZE][BOARD_SIZE] = {};  // [x][y]
  brickType* blocker = nullptr;
  listItem* movingList = nullptr;
  listItem* removeList = nullptr;
  BoardListener listener;  // empty: the rules run silently

  playField() = default;
  ~playField();
  playField(const playField& from);
  playField& operator=(const playField& from);
  playField(playField&& from) noexcept;
  playField& operator=(playField&& from) noexcept;

 private:
  // Takes everything from's owns, leaving from empty; this owns nothing yet.
  void takeFrom(playField& from) noexcept;
};

inline bool onBoard(int x, int y) { return x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE; }
// A cell's top-left corner in board pixels.
inline int cellPx(int x) { return x * CELL_SIZE; }
inline int cellPy(int y) { return y * CELL_SIZE; }

// Asked for every cell of every tic, by the rules and the solver alike.
inline int isBrick(const brickType* b) { return b && b->type >= 1 && b->type <= 10; }
inline int isMover(const brickType* b) { return b && (b->type == MOVERVERT || b->type == MOVERHORIZ); }
inline int isOneWay(const brickType* b) { return b && (b->type == ONEWAYLEFT || b->type == ONEWAYRIGHT); }
int isWall(playField* pf, int x, int y);
void setWallType(playField* pf, int x, int y);
void boardSetWalls(playField* pf);
// Releases the objects, the blocker and the lists; safe to call twice.
void freeField(playField* pf);

// A new object of type t resting in cell (x, y), as a fresh level has it.
brickType* mkBrick(int type, int x, int y);

int moveBrick(playField* pf, int x, int y, int dirx, int diry, int block, int speed);
int horizMover(playField* pf, int x, int y, int dir);
int vertMover(playField* pf, int x, int y, int dir);
brickType* findMoving(playField* pf, int x, int y);
int isBrickFalling(playField* pf, brickType* b);
int curMoveBrick(playField* pf, brickType* b, int dir);
brickType* brickUnderCursor(playField* pf, int x, int y);
// The player's grab: the brick under the cursor's destination cell, taken
// hold of when the hands are empty (the cursor locks on it and moves onto
// its cell). Returns that brick or null; grabbed says whether it was taken
// just now.
brickType* cursorGrab(playField* pf, cursorType* cur, bool* grabbed);

// Whether what a brick stands on lets it move sideways in direction dir
// (-1 left, +1 right): glue holds it, a one-way block lets it go only its
// own way. underType is the type of the object below (0: none).
bool standAllows(int underType, int dir);

// Whether the player's push of the brick resting in (x, y) towards dir would
// start now, asked without changing anything. The game's push and the
// solver's moves both ask this, so they can never disagree.
bool pushAllowed(const playField& pf, int x, int y, int dir);

// One simulation step and one matching step; the game calls them once per
// tic in this order (movers' patience and vanishing bricks count tics).
// cur may be null (nobody steers: tools and tests).
void simField(playField* pf, cursorType* cur);

// What doRules says about the board after its step.
enum RulesResult {
  RULES_PLAYING = 0,        // still in play (or pairs removed: a positive count)
  RULES_CLEARED = -1,       // no brick left: the level is won
  RULES_UNSOLVABLE = -2,    // at rest with a kind that has a single brick left
};
// The matching step: marks touching pairs, counts down vanishing bricks and
// removes those whose time is up. Returns the number removed this step when
// any were, else one of RulesResult.
int doRules(playField* pf);

// The teleport step of simField, and the jump of one brick.
void doTelePort(playField* pf, cursorType* cur);
void telePortBrick(playField* pf, telePort_t* t, cursorType* cur);

// Reads the data block of a level file into pf (any previous contents are
// released first). 1 on success; on failure 0, and pf is left empty but
// usable (blocker and empty lists present).
int loadField(playField* pf, const std::string& file);
// The same from a file's text; file names the level in messages.
int loadFieldFromText(playField* pf, const std::string& text, const std::string& file);
