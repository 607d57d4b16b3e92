// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hint in a level: the next push of a winning line from the board as it is
// now. The search runs on a thread of its own on a copy of the board, so no
// frame waits for it; the rules run silently there and never touch the
// game's clock, sound or screen.

#include <SDL.h>

#include "platform/surface.h"

struct playField;

enum class HintState {
  Idle,      // nothing asked, or the hint has gone
  Thinking,  // the search runs
  Shown,     // an arrow marks the brick to push
  Lost,      // proved: no line wins from here
  NotFound,  // the search stopped at its bounds
};

// How long the arrow and the messages stay.
constexpr int HINT_SHOW_MS = 4000;

// Starts a search from a copy of pf (made here, on the caller's thread). A
// search already running is left to finish.
void hintRequest(const playField& pf);
// Once per frame in a level, with the frame's length. Returns true in the
// frame a found hint appears (the caller charges its cost then).
bool hintFrame(int frameMs);
// Draws the arrow or the message over the board.
void hintDraw(Surface* screen);
// The player pushed a brick: the arrow has done its work, and a search still
// running is dropped (its board is gone).
void hintPushed();
// Stops a running search and forgets the hint (a level ends or restarts).
void hintCancel();

// Watches the position after a push without being asked: a small search
// of its own, and when it proves that no line wins any more the player is
// told so, once, at no cost. Nothing is watched once that has been said,
// until hintWatchAfresh (an undo or a restart brings back a position that
// may win).
void hintWatch(const playField& pf);
void hintWatchAfresh();
// The lost position is being said (the notice is on the board).
bool hintLostNoticeShown();
// What a hint costs, for its message; 0 says nothing of a cost.
void hintSetCostSeconds(int seconds);

HintState hintState();
// The cell and direction of the hinted push (valid while Shown).
struct HintPush {
  int x = 0, y = 0, dir = 0;
  bool waitFirst = false;  // a mover must come round before the push
};
const HintPush& hintPush();
// Frames that passed while the last search ran, and its wall-clock time.
int hintSearchFrames();
double hintSearchSeconds();
