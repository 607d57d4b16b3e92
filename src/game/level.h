// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One level in play as a value: the board, the cursor, the clock, the score
// and where the level stands (countdown, play, won or lost). step() runs one
// tic of it with what the player wants in that tic and says what happened;
// the screen answers the events with sounds, particles and pictures. No SDL,
// no sound, no drawing and no clock here: a level runs in tests and tools as
// it runs in the game, and a copy of a Level continues exactly as the
// original would.

#include <memory>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/cursor.h"
#include "core/rules.h"

struct levelInfo_t;

namespace game {

enum class Phase {
  Countdown,   // the numbers before play; the board stands still
  Playing,     // the board runs (a cleared board counts its time bonus here)
  Won,         // the time bonus is counted: the level is over
  OutOfTime,   // the clock ran out
  Unsolvable,  // a brick kind has a single brick left
};

// What the player wants in one tic. The screen fills it from the buttons.
struct Intent {
  // Directions to step this tic (a press, or a held direction repeating).
  bool up = false, down = false, left = false, right = false;
  // Some direction was pressed in this very tic: the cursor may turn at once.
  bool pressedNow = false;
  // Any direction is held at all (a held one need not step this tic).
  bool directionHeld = false;
  bool hold = false;         // grab (B or X held); with left/right, push
  bool confirm = false;      // B held: goes on from a lost level
  bool restart = false;      // A pressed: asks to restart, and confirms the question
  bool menu = false;         // Help1 pressed: skips the countdown, leaves a level in play
  bool hint = false;         // Help2 pressed
  bool hintArrived = false;  // a hint asked for earlier has appeared: it is charged now
  bool undo = false;         // Y pressed: takes back the last push
};

enum class EventKind {
  Grabbed,          // the cursor took hold of a brick (x, y: the cursor)
  Pushed,           // a push started (x, y: the cursor; type and bx, by: the brick)
  PushRefused,      // a push pressed in this tic that the rules refuse (x, y: the cursor)
  Landed,           // a falling brick came to rest (board events: type, x, y)
  OneWayPush,       // a one-way block started to carry the brick above it
  PairVanishes,     // a brick of a touching pair started to vanish
  Teleported,       // a brick jumped (fromX, fromY: where from)
  Combo,            // count: bricks that vanished together, three or more
  CountdownTick,    // count: the number now shown (3, 2, 1)
  CountdownGo,      // "GO" is shown
  HintRequested,    // the player asked for a hint: board is the position to search
  HintCharged,      // count: milliseconds the hint took off the clock
  RestartAsked,     // the restart question is up
  Restarted,        // the level started again from its first position
  Left,             // the player left for the menus (the level stays loaded)
  ScoreTick,        // a second of the time bonus was counted
  BonusCountedAll,  // the player had the rest of the bonus counted at once
  Won,              // the bonus is counted: the level is over
  OutOfTime,        // the clock ran out
  Unsolvable,       // the rules found a kind with a single brick left
  LostAcknowledged, // the player went on from a lost level (or it waited long enough)
  Undone,           // the last push was taken back (count: milliseconds it cost)
};

struct Event {
  explicit Event(EventKind k, int brickType = 0, int px = 0, int py = 0) : kind(k), type(brickType), x(px), y(py) {}
  EventKind kind;
  int type = 0;                // the brick kind concerned, if any
  int x = 0, y = 0;            // board pixels where it happened
  int fromX = 0, fromY = 0;    // Teleported: board pixels it jumped from
  int count = 0;               // see EventKind
  std::shared_ptr<const playField> board;  // HintRequested: a copy of the board
};

// Ticks of the screens between the phases, in tics.
constexpr int COUNTDOWN_FIRST_TICS = 500 / TIC_MS;     // before "3"
constexpr int COUNTDOWN_STEP_TICS = 1000 / TIC_MS;     // each number
constexpr int COUNTDOWN_GO_TICS = 500 / TIC_MS;        // "GO"
constexpr int LOST_TIMEOUT_TICS = 4000 / TIC_MS;       // "Out Of Time!" before its prompt counts down
constexpr int LOST_UNSOLVABLE_TICS = 2000 / TIC_MS;    // "Unsolvable!" likewise
constexpr int LOST_PROMPT_TICS = 1000 / TIC_MS;        // "Press B" shows below this
constexpr int LOST_GIVE_UP_TICS = -6000 / TIC_MS;      // and the level goes on by itself below this
constexpr int BONUS_MS_PER_TIC = 1000;                 // a won level counts a second per tic
// What a hint costs: taken off the level's clock when it appears, but never
// the last second.
constexpr int HINT_COST_MS = 10000;
// What taking back a push costs on a timed clock, likewise never the last second.
constexpr int UNDO_COST_MS = 5000;

struct Level {
  playField board;
  cursorType cursor;
  std::shared_ptr<levelInfo_t> info;          // shared by copies; the board points into it
  std::shared_ptr<const playField> start;     // the first position, for a restart
  int number = 0;                             // the level's number: scores grow with it

  Phase phase = Phase::Countdown;
  int countdownSeconds = 3;                   // the number counting down; -1 once play starts
  int countdownShown = 3;                     // the number on screen this tic
  int countdownTics = COUNTDOWN_FIRST_TICS;   // until the next number
  int lostTics = 0;                           // time left in the lost notice (may go below 0)

  int clockMs = 0;        // what is left on the level's clock
  int playedMs = 0;       // time in play, restarts included
  int score = 0;
  int moves = 0;          // pushes
  int combos = 0;         // three or more bricks vanishing together
  bool restartAsked = false;
  bool over = false;      // won and counted, or lost and acknowledged
  int undoCostMs = UNDO_COST_MS;
  // Relaxed play: no clock (the time played counts up instead), no time
  // bonus, free undo and hints, and a lost board waits for an undo or a
  // restart rather than costing a life.
  bool relaxed = false;
  bool cleared = false;   // the board is empty: the level is over, its bonus counting
  bool refilled = false;  // a restart of this attempt has given the clock its limit again
  // The level as it was just before each push of this attempt, the latest
  // last. Each snapshot holds the ones before it, so taking one back
  // restores the list as it was then too.
  std::vector<std::shared_ptr<const Level>> undo;
};

// A level from its board and description, at the start of its countdown.
// The clock starts at the description's time limit.
Level makeLevel(playField board, std::shared_ptr<levelInfo_t> info, int number);
// Makes a level relaxed (see Level::relaxed); before its first tic.
void makeRelaxed(Level& level);
// What the clock starts at for a level: its time limit, in milliseconds.
int startClockMs(const levelInfo_t* info);
// The level in a file; false (and why in err) when it cannot be played.
bool loadLevel(const std::string& file, int number, Level& out, std::string& err);

// One tic of the level. Returns what happened, in order.
std::vector<Event> step(Level& level, const Intent& intent);

// Back to the first position and its countdown. The first restart of an
// attempt fills the clock up to the level's limit again; later ones keep
// what is left. The time played goes on; score, pushes and combos start
// over.
void restartLevel(Level& level);

}  // namespace game
