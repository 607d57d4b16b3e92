// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a level designer wants to know of a level besides "can it be won":
// how short the best line is, how many openings still win, how much of the
// reachable positions are dead ends, and whether each of its mechanics is
// needed at all.

#include <atomic>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "solve/solver.h"

struct playField;
struct levelInfo_t;

// A time limit a level should get, in seconds, from its par, runs and the
// choices on its line (see docs/levels.md for where the figures come from);
// 0 when par is unknown (negative).
int suggestedTimeLimit(int par, int runs, int choices);

// Pushes of one line, counted as runs: a push continues the run before it
// when it goes the same way and pushes the brick that push moved (one cell
// further, on its row or where it fell), with no wait between them.
int countRuns(const std::vector<SolvePush>& line);

// The mechanics a level can hold, as bits.
enum Mechanic : unsigned {
  MECH_ONEWAY = 1,    // one-way blocks
  MECH_LIFT = 2,      // vertical movers
  MECH_PLATFORM = 4,  // horizontal movers
  MECH_GLUE = 8,
  MECH_TELEPORT = 16,
};
constexpr unsigned MECH_ALL = 31;
// "oneway", "lift", "platform", "glue", "teleport" (one bit).
const char* mechanicName(unsigned m);
// The names of the bits in a set, joined by "+"; "-" for none.
std::string mechanicNames(unsigned set);
// "oneway" -> MECH_ONEWAY, ...; 0 for an unknown name.
unsigned mechanicByName(const std::string& name);

// The mechanics present on a board and in its description.
unsigned mechanicsOf(const playField& pf, const levelInfo_t& info);

// A copy of the level with a mechanic's objects turned into walls; for
// teleports, each is dropped and its source cell walled up where empty.
struct LevelCopy {
  std::unique_ptr<playField> field;
  std::shared_ptr<levelInfo_t> info;
};
LevelCopy withoutMechanic(const playField& pf, const levelInfo_t& info, unsigned mechanics);

// Why a mechanic counts as needed. The par alone misses a piece that shapes
// the level without changing its shortest line: a magnet that forbids the
// short walk so that the lift must be ridden, or one that pins the twin a
// brick pushed too early can no longer meet.
enum class NeedReason {
  None,        // not needed
  Unsolvable,  // without it the level cannot be won
  Par,         // without it the par moves by MECHANIC_MARGIN or more (glue: either way)
  Forces,      // without it another mechanic the level needs is no longer needed
  Trap,        // without it a first push that loses at once with it leaves a win
};

struct MechanicCheck {
  unsigned mechanic = 0;
  SolveStatus status = SolveStatus::GaveUp;  // of the level without it
  int par = -1;                              // of the level without it, when solved
  bool needed = false;                       // reason != None
  NeedReason reason = NeedReason::None;
  unsigned forces = 0;               // Forces: the mechanics that are not needed without it
  std::vector<std::string> trapped;  // Trap: the first pushes it makes fatal, written "X Y L|R"
};

// A push at the start of a level: the brick's cell and the way it goes (-1 or 1).
struct Opening {
  int x = 0, y = 0, dir = 0;
  bool operator<(const Opening& o) const { return std::tie(x, y, dir) < std::tie(o.x, o.y, o.dir); }
  bool operator==(const Opening& o) const { return x == o.x && y == o.y && dir == o.dir; }
};

struct LevelMetrics {
  SolveStatus status = SolveStatus::GaveUp;  // of the whole search
  int par = -1;                // fewest pushes, when solved
  int firstMoves = 0;          // distinct pushes possible at the start
  int winningFirstMoves = 0;   // of those, how many leave a position that can still be won
  int losingFirstMoves = 0;    // ... and how many lose at once or lead only to dead ends
  std::vector<Opening> losingOpenings;  // the first pushes that lose when made at once, sorted
  std::vector<Opening> safeOpenings;    // those that, made at once, leave a win (found even by a search cut short), sorted
  long states = 0;             // reachable positions searched
  long deadStates = 0;         // of those, positions from which no win remains
  double deadShare() const { return states ? double(deadStates) / double(states) : 0.0; }
  unsigned mechanics = 0;      // present
  std::vector<MechanicCheck> checks;  // one per present mechanic
  unsigned needed() const {
    unsigned n = 0;
    for (const MechanicCheck& c : checks) n |= c.needed ? c.mechanic : 0;
    return n;
  }
  SolveResult solution;        // the shortest line, with its written form
  // Along a shortest line through the positions searched:
  int runs = 0;                // its pushes, counting pushes of one brick in one direction in a row once
  int choices = 0;             // positions on it where some push would leave no win
  int suggestedSeconds() const { return suggestedTimeLimit(par, runs, choices); }
};

// How much longer (or, for glue, shorter) a line must get for a mechanic to count as needed.
constexpr int MECHANIC_MARGIN = 2;

// A measure done a slice at a time, for a caller with no thread to spare:
// once advance() returns true, metrics() is what measureLevel gives, however
// the work was sliced. The board and description are copied when it is made.
class MeasureTask {
 public:
  MeasureTask(const playField& start, const levelInfo_t& info, const SolveLimits& limits);
  ~MeasureTask();
  MeasureTask(const MeasureTask&) = delete;
  MeasureTask& operator=(const MeasureTask&) = delete;

  // About slice positions' work (see solve::Search::advance); true once done.
  bool advance(const std::atomic<bool>* cancel, long slice);
  bool finished() const;
  const LevelMetrics& metrics() const;  // once finished

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Searches every reachable position (within limits) and checks each mechanic:
// first by the par of the level without it; a mechanic that passes no par
// test is still needed when it forces another (that other one is needed with
// it and not without it) or when it sets a trap (a first push that loses at
// once with it leaves a win without it).
LevelMetrics measureLevel(const playField& start, const levelInfo_t& info, const SolveLimits& limits,
                          const std::atomic<bool>* cancel = nullptr);

// "needed (without: par 2)", "needed (without: par 2; lift is no longer needed)", ...
std::string needText(const MechanicCheck& c);
