#pragma once
// The board of one level and everything that moves on it. Headless: no SDL
// here, so the rules run in tests, tools and benchmarks at full speed.

#include <functional>
#include <string>

#include "list.h"

struct levelInfo_t;
struct cursorType;
struct telePort_t;

constexpr int BOARD_SIZE = 11;   // cells per row and per column
constexpr int CELL_SIZE = 20;    // pixels per cell, both ways
constexpr int BOARD_LEFT = 90;   // screen x of column 0
constexpr int BOARD_TOP = 10;    // screen y of row 0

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

// One object on the board.
struct brickType {
  int type = 0;
  int dx = 0, dy = 0;            // destination cell while moving, else = sx, sy
  int sx = 0, sy = 0;            // the cell it rests in or is leaving
  int dmx = 0;                   // queued horizontal push: -1, +1, 0 none
  int moveXspeed = 0, moveYspeed = 0;  // pixels per frame
  int pxx = 0, pxy = 0;          // screen position of the tile's top-left corner
  int curLock = 0;               // the player's cursor holds it
  int dir = 0;                   // movers: travel direction; vanishing: marked this call
  int tl = 500;                  // movers: patience left; vanishing: time left (ms)
  int checked = 0;               // examined by the current scan
  int wall = 0;                  // wall shape 0-15
};

// The field of one level. It owns its objects, the blocker and both lists
// (not levelInfo, which the caller owns). The destructor releases what is
// left, so a field can never leak; freeField may be called before that.
struct playField {
  levelInfo_t* levelInfo = nullptr;
  brickType* board[BOARD_SIZE][BOARD_SIZE] = {};  // [x][y]
  brickType* blocker = nullptr;
  listItem* movingList = nullptr;
  listItem* removeList = nullptr;

  playField() = default;
  ~playField();
  playField(const playField&) = delete;
  playField& operator=(const playField&) = delete;
};

inline bool onBoard(int x, int y) { return x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE; }
inline int cellPx(int x) { return x * CELL_SIZE + BOARD_LEFT; }
inline int cellPy(int y) { return y * CELL_SIZE + BOARD_TOP; }

int isBrick(brickType* b);
int isMover(brickType* b);
int isOneWay(brickType* b);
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

// One simulation step and one matching step; the game calls them once per
// frame in this order. cur may be null (nobody steers: tools and tests).
void simField(playField* pf, cursorType* cur);
int doRules(playField* pf);

// The teleport step of simField, and the jump of one brick.
void doTelePort(playField* pf, cursorType* cur);
void telePortBrick(playField* pf, telePort_t* t, cursorType* cur);

// The game hangs its particle bursts on teleports here: called by
// telePortBrick right after the brick b has jumped, with the pixel position
// it jumped from (b->pxx/pxy already hold the new one). An empty function
// (the default) means no effects.
using TeleportHook = std::function<void(playField* pf, brickType* b, int fromPxx, int fromPxy)>;
void setTeleportHook(TeleportHook hook);

// Reads the data block of a level file into pf (any previous contents are
// released first). 1 on success; on failure 0, and pf is left empty but
// usable (blocker and empty lists present).
int loadField(playField* pf, const std::string& file);
