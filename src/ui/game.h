// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One level from its start picture and countdown through play to its end.
// The menus start a level with initGame and hand the main loop to runGame;
// at the end of a level the game sets the menu state and returns STATEMENU.

struct Surface;
struct cursorType;

enum {
  GAMESTATEPLAY = 0,
  GAMESTATEIDLE = 1,
  GAMESTATEOUTOFTIME = 3,
  GAMESTATECOUNTDOWN = 4,
  GAMESTATEUNSOLVABLE = 5,
  GAMESTATESTARTIMAGE = 6,
  GAMESTATESTOPIMAGE = 7,
};

// Starts the level in the player record's levelFile. 1 on success, 0 on failure.
int initGame();
// Ends the running level and releases it. The theme's pictures and font
// stay loaded for the next level, like its sounds; initGame replaces them
// when the next level's theme differs.
void cleanUpGame();
// One frame: draws the whole frame and returns the next main state.
int runGame(Surface* screen);
// The side panel left of the board.
void drawUi(Surface* screen);

// The current game state (one of GAMESTATE*).
int gameState();
// The running level's board cursor.
const cursorType* gameCursor();

// How the most recent level ended, for the tool mode that plays one level and
// reports it. Cleared by initGame; a restart starts over with GAME_UNDECIDED.
enum GameOutcome {
  GAME_UNDECIDED = 0,
  GAME_WON,
  GAME_TIMEOUT,
  GAME_UNSOLVABLE,
};
GameOutcome gameOutcome();
// Frames the cell under the cursor still shakes for, after a push the rules
// refused (each such push also clicks).
int gameRefusedShakeFrames();
