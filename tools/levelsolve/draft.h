// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draft levels for a designer to curate: random boards built around the
// mechanics asked for, kept only when the solver and the metrics like them.
// A draft is never a finished level: it is marked as a draft in its author
// and name lines, and the pack's tests refuse such a level.

#include <cstdint>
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
  int tries = 2000;            // boards made at most
  uint32_t seed = 1;
  SolveLimits limits;
};

// Marks a draft's author line; the pack's tests look for it.
constexpr const char* DRAFT_AUTHOR = "DRAFT - curate before shipping";

struct Draft {
  std::string text;  // the level file
  LevelMetrics metrics;
};

// Makes drafts until count were kept or tries boards were made; progress
// lines go to log (may be null).
std::vector<Draft> makeDrafts(const DraftOrder& order, std::FILE* log);
