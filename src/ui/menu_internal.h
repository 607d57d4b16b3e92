// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the menu screens share: the menu state machine's variables, the
// screens themselves (one function per state) and small helpers. Only the
// menu's own files and its tests include this.

#include "ui/menu.h"

#include <SDL.h>

#include "platform/surface.h"

#include <string>

// Characters of the small font a line holds with a margin at either side.
constexpr size_t MENU_LINE_CHARS = 33;

struct menuCore_t {
  int menuState = MENUINTRO;
  int menuPosX = 0;    // value of the row, a column or a level number
  int menuPosY = 0;    // selected row
  int menuMaxX = 0;    // bounds of the cursor, set by the screen every frame
  int menuMaxY = 0;
  int dir = 0;         // blink phase: 0 hidden, 1 shown
  int countdown = 0;   // ms spent in the current blink phase
  int menuReturnHack = 0;  // where the high-score name entry goes when it closes
  float rot = 0.0f;    // phase shared by every waving title
  bool fresh = true;       // the screen was entered since the last menu frame
  bool firstFrame = false;  // this is the first frame of the current screen
  int cheat = -1;      // about screen: -1 not armed, else buttons matched so far
  bool movedY = false;  // the shared navigation moved the row this frame
  int stepY = 0;        // and which way: -1 up, +1 down
  bool movedX = false;  // ... or the value/column
};
menuCore_t& menuCore();
// "Go to" a screen: only the state changes, cursor and blink are kept.
void menuGo(int mstate);
// The high-score name entry with where to go once it is saved.
void menuAskName(int returnTo);
// True when the campaign's result earns a place in the high-score table.
bool menuHasHighScore();

// B pressed this frame: consumed, and true.
bool menuTakeB();
// Consumes btn when it is pressed; true then.
bool menuTake(int btn);
// A row of a list centred on x = 160: the chosen one sits on the menu bar
// in every frame, whatever the blink (which only brightens the bar's rim).
void menuRow(Surface* screen, int row, const std::string& text, int y);
// The prompts that blink show only in the shown phase.
bool menuBlinkOn();
// Decodes on the side what opening levelFile would otherwise decode on its
// first frame: its theme's pictures, and its effects when it is to be
// played. Cheap to call on every frame: it asks the loaders again only when
// the file, the pack or what they hold has changed.
void menuPrepareLevel(const std::string& levelFile, bool forPlay);

// The name entry keeps a typed character when this says so.
bool nameCharAccepted(char c);

// One step of the about screen's hidden sequence, reading the buttons:
// returns 1 in the frame it is completed.
int aboutSequenceStep(int* cheat);

// Screens, one per menu state; each draws the whole frame and returns the
// next main state.
int menuTitle(Surface* screen);
int menuMain(Surface* screen);
int menuHelp(Surface* screen);
int menuAbout(Surface* screen);
int menuBye(Surface* screen);
int menuNewGame(Surface* screen);
// How many levels past the last one solved relaxed play lets a player start.
constexpr int RELAXED_SKIP = 3;
// The last level the level choice lets the player start (the pack's end is
// not checked): one past the progress, or in relaxed play RELAXED_SKIP past
// the last level solved.
long long menuLastPlayable();
int menuStartLevel(Surface* screen);
int menuLevelDone(Surface* screen);
int menuGameOver(Surface* screen);
int menuPackDone(Surface* screen);
int menuHighScores(Surface* screen);
int menuEnterName(Surface* screen);
int menuOptions(Surface* screen);
int menuMusic(Surface* screen);
int menuPacks(Surface* screen);
int menuEditorList(Surface* screen);

// The pack choice: three boxes (gfx/packbox) a few pixels apart, under the
// heading and clear of the "[More]" at the bottom.
constexpr int PACKS_BOX_X = 30;
constexpr int PACKS_BOX_Y0 = 44;
constexpr int PACKS_BOX_STEP = 52;
constexpr int PACKS_BOXES_SHOWN = 3;
// The pack choice draws the selected box here (PACKBOX_W x PACKBOX_H) so
// that it can wave.
Surface* menuPackBoxSurface();
struct wavingImage_t;
wavingImage_t* menuWaving();

// Drawing helpers shared by the screens.
// A text cut to fit a screen line of the small font (ends in ".." when cut).
std::string menuFit(const std::string& text, size_t maxChars = MENU_LINE_CHARS);
std::string menuFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
