#pragma once
// A breadth-first search for a winning solution: fewest pushes first.
//
// The player decides only when no brick moves or vanishes (movers may). From
// such a moment a push may be made at once, or when a mover next comes to
// rest somewhere within the horizon; after the push the board runs until it
// is quiet again. Boards with the same bricks in the same cells count as one
// state (with exact, the movers' positions and timing count too), so the
// search stays small; waiting for movers lets it reach their other phases.

#include <string>
#include <vector>

#include "solution.h"

struct SolveOptions {
  int maxDepth = 10;     // pushes
  int horizon = 600;     // frames to look ahead for movers, and to wait for quiet
  int maxStates = 20000; // distinct states kept
  bool exact = false;
  int slack = 25;        // frames a push may come late (checkMoves); 0 = no test
};

struct SolveResult {
  bool found = false;
  std::vector<Move> moves;  // checked with checkMoves before it is returned
  int states = 0;           // distinct states seen
  std::string message;
};

SolveResult solveLevel(const Sim& start, const SolveOptions& opt);
