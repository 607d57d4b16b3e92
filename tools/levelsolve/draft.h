// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draft levels for a designer to curate: random boards built around the
// mechanics asked for, kept only when the solver and the metrics like them.
// A draft is never a finished level: it is marked as a draft in its author
// and name lines, and the pack's tests refuse such a level.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "solve/metrics.h"

struct DraftOrder {
  unsigned mechanics = 0;  // each one must be needed
  int kinds = 2;           // brick kinds
  bool triples = false;    // some kinds come in threes
  int minPar = 3, maxPar = 12;
  double minDeadShare = 0;     // of the reachable positions
  bool losingOpening = true;   // at least one first push must lose
  int count = 5;               // drafts wanted
  int tries = 20000;           // boards made at most: cheap boards go fast, so time is the usual bound
  uint32_t seed = 1;
  SolveLimits limits;
};

// Marks a draft's author line; the pack's tests look for it.
constexpr const char* DRAFT_AUTHOR = "DRAFT - curate before shipping";

struct Draft {
  std::string text;  // the level file
  LevelMetrics metrics;
  int tryNumber = 0;  // which board of the run it was
  std::string board;  // the cells and gates, to tell a board made twice
  std::shared_ptr<playField> field;
  std::shared_ptr<levelInfo_t> info;
};

// Makes drafts until count different boards were kept or tries boards were made, on
// limits.threads threads; the seed decides every board, so one thread keeps
// the same drafts every run. Progress lines (tries, kept, the best so far and
// why boards were turned down) go to log once a second (log may be null).
std::vector<Draft> makeDrafts(const DraftOrder& order, std::FILE* log);
