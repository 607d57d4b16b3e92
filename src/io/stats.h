// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Progress and high scores of the current pack, kept in one binary file per
// pack: "<high-score dir>/<last part of the pack path>.hig".

#include "core/list.h"
#include "io/player.h"

#include <cstdint>
#include <string>

struct Surface;

// The name of an entry as text: up to the first zero byte, at most 12 bytes
// (a stranger's file need not hold the zero).
std::string hsName(const hsEntry_t& e);
// Stores a name, cut to 10 characters, zero-padded.
void hsSetName(hsEntry_t& e, const std::string& name);

struct statsFileHeader_t {
  int32_t hsFileVersion = 1;
  int32_t progress = -1;
  int32_t numLevelEntries = 0;
  int32_t numHsEntries = 0;
};
static_assert(sizeof(statsFileHeader_t) == 16, "the file header is 16 bytes");

constexpr int HS_FILE_VERSION = 1;
// A level's best time and moves before it was ever won.
constexpr int32_t HS_NO_RESULT = 9999;
constexpr int HS_TABLE_SIZE = 10;
// A campaign below this score never enters the table.
constexpr int HS_MIN_SCORE = 1000;

struct stats_t {
  std::string hsFn;               // empty until a pack was made current
  int progress = 0;               // highest level won, -1 for none
  listItem* levelStats = nullptr;   // hsEntry_t*, one per level, in level order (owned)
  listItem* packHsTable = nullptr;  // hsEntry_t*, best first, at most 10 (owned)
  hsEntry_t* cl = nullptr;        // best entry of the level most recently won
};

stats_t* stats();
void statsInit();
// Rebuilds the record for the current pack and reads its file.
void statsLoad();
void statsSave();
// The parts of statsLoad and statsSave: a fresh record of numLevels levels
// for the file hsFn; a file's bytes read over it (with a warning for what
// does not fit); and the bytes the file gets for the record.
void statsReset(int numLevels, const std::string& hsFn);
void statsRead(const std::string& bytes);
std::string statsBytes();
void statsSetLevel(int l);
// Books a won level from the player record.
void statsSubmitBest();
// A level won in relaxed play: its result is shown beside the level's best
// and added to the run's totals, but changes neither the best nor the
// progress, and the run stays out of the table.
void statsSubmitRelaxed();
// Place 1-10 the campaign would take in the table, 0 for none.
int statsIsHighScore();
void statsSaveHighScore();
// One line of the drawn table.
std::string statsHsLine(const hsEntry_t& e);
// The heading over those lines, its columns in line with theirs.
std::string statsHsHeader();
// Reporting hook for an outside service; does nothing.
void statsUpload(int level, int time, int moves, int combos, int score, const std::string& action,
                 int ignoreIfOnline);
