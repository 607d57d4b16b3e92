// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Written solutions of levels and a headless player that follows them with
// the game's own rules, frame by frame. Shared by the checker, the solver and
// the tests, so that all three read and play a solution the same way.
//
// A solution file holds one move per line; '#' starts a comment:
//   X Y L | X Y R   push the brick resting in cell X,Y one cell left or right;
//                   frames pass until it rests there and can be pushed
//   wait N          let N frames (20 ms each) pass
//   await X Y TYPE  let frames pass until an object of that type arrives and
//                   rests in cell X,Y; one resting there already is first let
//                   go, so that the move waits for its next arrival

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/cursor.h"

struct playField;
struct levelInfo_t;

struct Move {
  enum Kind { PUSH, WAIT, AWAIT };
  Kind kind = PUSH;
  int x = 0, y = 0;
  int dir = 0;   // PUSH: -1 left, +1 right
  int n = 0;     // WAIT: frames
  int type = 0;  // AWAIT: object type code
  int line = 0;  // where it was read, 0 when made by a program
};

// Reads a solution; on a malformed line returns false with err naming it.
bool parseMoves(std::istream& in, std::vector<Move>& moves, std::string& err);
bool readMovesFile(const std::string& file, std::vector<Move>& moves, std::string& err);
// One move as a solution line.
std::string formatMove(const Move& m);

// A running level without screen or sound: the board, stepped one 20 ms
// frame at a time. Copies are independent boards (sharing the level's
// description, which the rules only read).
class Sim {
 public:
  Sim();
  ~Sim();
  Sim(Sim&&) noexcept;
  Sim& operator=(Sim&&) noexcept;

  // Loads a level file; false with err when it cannot be read.
  bool load(const std::string& levelFile, std::string& err);
  // Starts from a copy of a board (in play or fresh) and of the level's
  // description; the originals are not kept.
  static Sim fromField(const playField& pf, const levelInfo_t& info);
  Sim clone() const;

  // One frame as the game runs it: the simulation step, then the rules.
  // Returns the rules' result (-1 won, -2 unsolvable, n > 0 bricks gone).
  int step();

  playField* field() const { return pf_.get(); }
  int frame() const { return frame_; }
  int lastResult() const { return result_; }
  bool ended() const { return result_ == -1 || result_ == -2; }
  // No brick has moved or vanished in the last two frames, so the last
  // step's scan looked at every resting brick and set none off: the bricks
  // stay as they are until a push or a mover disturbs them.
  bool settled() const { return calm_ >= 2; }
  int calmFrames() const { return calm_; }
  // The level's time limit in frames (0 when the level gives none).
  int frameLimit() const;

 private:
  std::shared_ptr<levelInfo_t> info_;
  std::unique_ptr<playField> pf_;
  int frame_ = 0;
  int result_ = 0;
  int calm_ = 0;  // frames in a row in which no brick moved or vanished
};

// A copy of a level's description (texts, time limit, teleports).
std::shared_ptr<levelInfo_t> copyLevelInfo(const levelInfo_t& from);

// Everything of the board that decides how it goes on, as text: two boards
// with the same text play alike.
std::string stateText(const playField* pf);

// The game's push of the brick resting in cell (x, y); true when it started.
// The frame's step is the caller's.
bool pushNow(playField* pf, int x, int y, int dir);

// Frames a move may wait for its brick or object before it counts as stuck.
constexpr int MOVE_PATIENCE = 3000;

enum class MoveOutcome {
  DONE,   // made; for a push, the frame of the push has been run
  ENDED,  // the level was won or lost before the move was made
  STUCK,  // no brick could be pushed there, or nothing arrived, in time
};
MoveOutcome applyMove(Sim& sim, const Move& m);

struct CheckReport {
  bool won = false;
  int frames = 0;       // frames run in all
  int result = 0;       // the rules' last result
  int pushes = 0;       // pushes made
  int lastPushFrame = 0;  // the frame the last push was made in
  std::string message;  // one line telling how it went
  std::string board;    // the board when it went wrong, else empty
};
// Plays the moves from sim's current state, then lets frames pass until the
// level ends or its time runs out. Won means: every move was made, then the
// level was won within its time limit.
// A player is slower than the earliest possible frame: with slack, every push
// that does not follow a wait or await line is made no sooner than that many
// frames after the move before it, to see whether the solution still holds.
CheckReport checkMoves(Sim& sim, const std::vector<Move>& moves, int slack = 0);

// The bricks on the board as rows of text, one character per cell.
std::string boardText(const playField* pf);
