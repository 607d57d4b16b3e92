// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level solver: finds the shortest winning line of pushes of a level, or
// proves that there is none, using the game's own rules frame by frame.
//
//   SolveResult r = solveLevel(field, *field.levelInfo, SolveLimits{}, &cancel);
//   if (r.status == SolveStatus::Solved) ... r.pushes[0] is the first push
//
// The search is breadth-first over the moments at which the player decides:
// no brick moves or vanishes (movers may go on). From such a moment the
// player pushes a brick one cell left or right, or waits until a mover next
// reaches a cell; after a push the board runs until it is quiet again. Two
// moments with the same bricks in the same cells and the same movers in the
// same places, directions and phases are one state. Pushes are the only
// thing counted, so the line found has the fewest pushes.
//
// Safe to run on any thread and several at once: every call works on its own
// copies of the board and owns all it uses. The caller's field and level
// description are only read, and only during the call.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "solve/solution.h"

struct playField;
struct levelInfo_t;

enum class SolveStatus {
  Solved,      // the shortest line is in pushes (exhaustive up to its length)
  NoSolution,  // every reachable state was searched: the level cannot be won
  GaveUp,      // a bound was reached (or the search was cancelled) first
  NeverAtRest, // no win found, and the board never comes to rest, at the start or after some push
};
// "solved", "no solution", "gave up", "never comes to rest".
const char* solveStatusName(SolveStatus s);

// The memory a level tool's search may hold, and a search in the game's
// own process (a hint, the editor's Check).
constexpr long SOLVE_TOOL_MEMORY_MB = 256;
constexpr long SOLVE_GAME_MEMORY_MB = 64;

struct SolveLimits {
  long maxStates = 3000000;  // distinct states kept
  int maxPushes = 80;        // length of a line
  double maxSeconds = 0;     // wall-clock time, looked at every few milliseconds; 0: no limit
  long maxMegabytes = SOLVE_TOOL_MEMORY_MB;  // what the stored positions, their index and the
                                             // layer being grown take, counted as allocated
  int threads = 1;           // worker threads; 0: as many as the machine has
  int moverHorizon = 1500;   // frames to wait for a mover to reach a cell
  int settleFrames = 3000;   // frames a board may take to come to rest
  bool writeSolution = true; // fill SolveResult::written
};

// One push: the brick resting in cell (x, y) goes one cell left or right.
struct SolvePush {
  int x = 0, y = 0;
  int dir = 0;  // -1 left, +1 right
  // Mover arrivals waited for before this push, after the board came to rest
  // (0 on boards without movers).
  int waits = 0;
  bool operator==(const SolvePush& o) const { return x == o.x && y == o.y && dir == o.dir && waits == o.waits; }
};

// Which bound ended a search that gave up.
enum class SolveBound { None, States, Pushes, Seconds, Memory, Cancelled };

struct SolveStats {
  long states = 0;    // distinct states stored
  long expanded = 0;  // states whose pushes were tried
  long pruned = 0;    // boards dropped as dead ends before they were stored
  int depth = 0;      // pushes of the deepest layer finished
  double seconds = 0;
  bool cancelled = false;
  SolveBound bound = SolveBound::None;
  long bytes = 0;     // the most the search held at once, as it counts its memory
  bool unsettled = false;  // some board never came to rest (not followed further)
};

// Worker threads for a search that should leave the rest of the machine
// going: every core but one, at least one.
int solveThreadsLeavingACore();

struct SolveResult {
  SolveStatus status = SolveStatus::GaveUp;
  std::vector<SolvePush> pushes;  // the shortest winning line (Solved only)
  // The line as a written solution (push lines, with wait and await lines
  // where the timing matters); checked to win with checkMoves. Empty when
  // not Solved, not asked for, or when no written form could be made.
  std::vector<Move> written;
  int frames = 0;       // the frame the level is won in when the line is played at once
  std::string message;  // one line for people: "solved in 7 pushes", ...
  SolveStats stats;
};

// Searches from a level's start (a board as loaded: at rest or about to
// settle). info gives the teleports; its time limit is not a bound here.
SolveResult solveLevel(const playField& start, const levelInfo_t& info, const SolveLimits& limits,
                       const std::atomic<bool>* cancel = nullptr);

// Searches from a board in play (bricks may be falling or vanishing, movers
// anywhere): it is run to rest first and the line starts from there. Uses
// current.levelInfo for the teleports. For in-game hints: pass a board
// copied under the game's lock or the board itself while the game waits.
SolveResult solveFromBoard(const playField& current, const SolveLimits& limits,
                           const std::atomic<bool>* cancel = nullptr);

// Loads a level file and solves it; GaveUp with a message when it cannot be read.
SolveResult solveLevelFile(const std::string& levelFile, const SolveLimits& limits,
                           const std::atomic<bool>* cancel = nullptr);

// A solve done a slice at a time, for a caller with no thread to spare:
// the answer, once advance() returns true, is the one solveLevel gives
// (or solveFromBoard, for a board in play) however the work was sliced.
// The board and description are copied when it is made.
class SolveTask {
 public:
  SolveTask(const playField& start, const levelInfo_t& info, const SolveLimits& limits);
  ~SolveTask();
  SolveTask(const SolveTask&) = delete;
  SolveTask& operator=(const SolveTask&) = delete;

  // About slice positions' work (see solve::Search::advance); true once done.
  bool advance(const std::atomic<bool>* cancel, long slice);
  bool finished() const;
  const SolveResult& result() const;  // once finished

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The written form of a result (see solution.h), one move per line.
std::string writtenSolutionText(const SolveResult& r);
