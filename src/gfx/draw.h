// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's theme graphics and the drawing of one frame of play: the
// background, the bricks and walls, vanishing bricks with their explosions,
// teleport markers and paths, particle effects and the cursor; and the
// countdown before a level starts.

#include <SDL.h>

#include <cstdint>

#include "gfx/sprite.h"

struct levelInfo_t;
struct playField;
struct cursorType;
struct telePort_t;
struct listItem;

// Where the board is drawn: the rules count in board pixels from the corner
// of cell (0, 0), the screen puts that corner here.
constexpr int BOARD_LEFT = 90;
constexpr int BOARD_TOP = 10;
inline int boardScreenX(int boardPx) { return boardPx + BOARD_LEFT; }
inline int boardScreenY(int boardPy) { return boardPy + BOARD_TOP; }

constexpr int DRAW_NUMTILES = 18;     // index = brick type - 1; 17 is the teleport marker
constexpr int DRAW_TELEMARKER = 17;
constexpr int DRAW_NUMKINDS = 10;     // explosion strips, one per brick kind
constexpr int DRAW_EXPLFRAMES = 16;
constexpr int DRAW_NUMWALLS = 16;
constexpr int DRAW_NUMCOUNTDOWN = 4;
constexpr int DRAW_TELECOLORS = 32;
// Longest theme file name ("<tileset>-expl9.png" and the like) a theme may need.
constexpr int DRAW_MAXFILENAME = 63;

// The current theme; every surface and sprite here is owned by it.
struct boardGraphics_t {
  SurfacePtr boardImg;
  SurfacePtr tileImg;
  SurfacePtr curImg;
  SurfacePtr wallImg;  // null when the theme has none
  SurfacePtr explImg[DRAW_NUMKINDS];
  SurfacePtr countDownImg;
  SpritePtr curSpr[2];  // free, holding a brick
  SpritePtr tiles[DRAW_NUMTILES];
  SpritePtr expl[DRAW_NUMKINDS][DRAW_EXPLFRAMES];
  SpritePtr walls[DRAW_NUMWALLS];
  SpritePtr countDownSpr[DRAW_NUMCOUNTDOWN];  // index = seconds left
  int teleColorIndex = 0;                     // path animation phase, 0-32
  uint16_t teleColorTable[DRAW_TELECOLORS] = {};
};

// Loads the theme of li. 1 on success, 0 when the level cannot be shown.
// The theme already loaded for the same pack, board, tiles and cursor is
// kept as it is: the next level of a theme starts without a reload.
int initDraw(levelInfo_t* li);
// Frees the whole theme; harmless on an empty one.
void cleanUpDraw();
// How many times initDraw has loaded a theme from its files since start.
int drawThemeLoads();
// Glides the cursor one step on (updateCursor) and draws the board: for
// screens that show a board without running its rules (editor, pictures).
void draw(cursorType* cur, playField* pf, SDL_Surface* screen);
// The board as it is, cursor included (null: none); a level in play moves
// its cursor in its own tics.
void drawBoard(const cursorType* cur, const playField* pf, SDL_Surface* screen);
// Countdown picture i (0-3) at (90, 90); a newly shown number also bursts
// into particles.
void drawShowCountDown(SDL_Surface* screen, int i);
// The tile of brick type brickNum (1-18) at (x, y): the editor's palette.
void drawBrick(SDL_Surface* screen, int brickNum, int x, int y);
// The path between the centres of cell (sx, sy) and cell (dx, dy): a moving
// gradient when animate is set, else a dotted line.
void drawPath(SDL_Surface* screen, int sx, int sy, int dx, int dy, int animate);
void drawTelePath(SDL_Surface* screen, telePort_t* tp, int animate);
// The still path of every teleport in l (telePort_t*).
void drawAllTelePaths(SDL_Surface* screen, listItem* l);
// Drops the cursor sprites: draw then shows no cursor and no trail.
void drawDisableCursor();
boardGraphics_t* stealGfxPtr();
