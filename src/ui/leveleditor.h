// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level editor: the player's own levels on the 11x11 board. The editor
// level list opens it (editorLoad, then editorFileName for a new or cloned
// level) and hands the main loop over to runEditor, which returns STATEMENU
// when the player leaves; the menu is then still on that list.

#include <SDL.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "core/cursor.h"

// The teleport tool's place in the cycle of selectable kinds (after STDWALL;
// RESERVED is never offered).
constexpr int EDITOR_TELEPORT_TOOL = 18;

// The editor's state, open to tests the way other modules open theirs.
struct editorState_t {
  playField pf;            // the level being edited; pf.levelInfo is ours too
  cursorType cur;
  int selBrick = 1;        // 1-16 a brick type, EDITOR_TELEPORT_TOOL the teleport tool
  int changed = 0;         // 0 saved, 1 changed, 2 the exit warning is shown
  std::string fileName;    // where a save goes
  int teleState = 0;       // 1: a teleport source is chosen, its destination awaited
  int teleSrcPos[2] = {0, 0};
  int loaded = 0;          // 1 while a level is open and shown
  int isNew = 0;           // 1 until a new or cloned level is first saved
};
editorState_t* editorState();
// The name the editor shows for an object kind ("Glue", "One-way left", ...).
std::string editorObjectName(int kind);
// Whether the level-properties page is open.
bool editorPropsOpen();
// The lines of the Check panel as shown: "Checking the level..." while the
// solver runs, then its answer; empty when the panel is closed.
const std::vector<std::string>& editorCheckLines();

// Opens the level in fn, to be saved back to fn. A file that does not exist
// opens as the empty level template, marked as not saved; a file that exists
// but is no level (or whose theme cannot be shown) is refused with a message,
// and the next runEditor goes straight back to the menu, so that nothing can
// be saved over it.
void editorLoad(const std::string& fn);
// Saves to fn from now on; the level counts as changed and as new: its first
// save never replaces a file that exists.
void editorFileName(const std::string& fn);
// One editor frame; STATEEDIT to stay, STATEMENU once the player has left.
int runEditor(SDL_Surface* screen);
// Frees the level and its graphics, and swallows the presses that would
// otherwise act on the menu at once.
void editorCleanUp();

// Writes the level to fileName and lists it among the user levels. 1 on
// success; 0 when nothing could be written: the level stays unsaved and the
// reason is shown on screen. A new level whose number has been taken in the
// meantime moves on to the next free one.
int editorSave();
