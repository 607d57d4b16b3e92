#pragma once
// Levels that repeat one another, across packs: the same board once
// mirrored and its brick kinds renamed, one level's winning line found
// inside another's on the same rows, or one name for two levels. A pack
// maker lists the pairs meant to be alike; anything else is reported.

#include <cstdio>
#include <string>
#include <vector>

#include "solve/solver.h"

struct SimilarPair {
  std::string a, b;     // level ids: "PACKDIR/levelN", a before b in the order read
  std::string why;      // "same board", "line of A inside B's", "same name"
};

// Level ids ("PACKDIR/levelN", PACKDIR the directory's last name) of the
// pairs a list marks as intended: "ID ID reason" lines, '#' comments.
// False with err on a line that names fewer than two levels.
bool readIntendedPairs(const std::string& text, std::vector<std::pair<std::string, std::string>>& out,
                       std::string& err);

// Finds the repeats among the levels of the packs (PACKDIR/levels/levelN.tvl).
// Lines come from the solver within limits; a level it cannot solve there
// takes part only in the board and name checks. Progress goes to log.
// False with err when a pack holds no level or one cannot be read.
bool findSimilar(const std::vector<std::string>& packs, const SolveLimits& limits, std::vector<SimilarPair>& out,
                 std::string& err, std::FILE* log);

// For the tests: the board key (mirror- and kind-free) of a level file and
// whether line a lies inside line b on the same rows (up to a sideways shift
// and mirroring).
std::string boardKeyOfFile(const std::string& file, std::string& err);
bool lineInside(const std::vector<SolvePush>& a, const std::vector<SolvePush>& b);
