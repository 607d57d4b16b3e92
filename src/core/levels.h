// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level file: its header (the level description) and its written form.
// The data block is read by loadField in board.h.

#include <climits>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "core/list.h"

struct hsEntry_t;
struct playField;

// A level's description from its file header. Absent texts are nullopt.
// The record owns its teleport list (always present) and releases it when
// destroyed; it cannot be copied.
// The longest time limit a level may give, either way: the game counts it in
// milliseconds in an int.
constexpr int LEVEL_MAX_SECONDS = 2147483;
// The time limit a level gets when its own is not a number or not above 0:
// the empty level's.
constexpr int LEVEL_DEFAULT_SECONDS = 180;

struct levelInfo_t {
  std::string file;     // the path it was read from
  std::string imgFile;  // file + ".png"
  std::optional<std::string> author;
  std::optional<std::string> levelName;
  std::optional<std::string> tileFile;
  std::optional<std::string> bgFile;
  std::optional<std::string> musicFile;
  std::optional<std::string> soundDir;
  std::string fontName = "charmap";
  std::string cursorName = "cursor.png";
  std::optional<std::string> startImg;
  std::optional<std::string> stopImg;
  listItem* teleList;            // of telePort_t
  hsEntry_t* hsStats = nullptr;  // never set, never owned
  int32_t seconds = 0;           // the file's time limit, within +-LEVEL_MAX_SECONDS
  int32_t par = 0;               // fewest pushes that win, as the level tools found; 0 when not known

  levelInfo_t();
  ~levelInfo_t();
  levelInfo_t(const levelInfo_t&) = delete;
  levelInfo_t& operator=(const levelInfo_t&) = delete;
};

// The number a player sees for level l: files and saved records count from
// 0, people from 1. A stranger's record may hold any int: the largest stays
// itself rather than overflow.
constexpr int levelDisplayNumber(int l) { return l < INT_MAX ? l + 1 : l; }

// The largest par a level file may give: far beyond any search.
constexpr int LEVEL_MAX_PAR = 9999;

// Reads the header of a level file; null when the file cannot be opened or
// has no "[data]" line. Release with freeLevelInfo (or hold in LevelInfoPtr).
// A file that is not a regular file, or larger than TEXT_FILE_MAX, is
// reported and read as missing; one without "[data]" is reported too.
levelInfo_t* mkLevelInfo(const std::string& fileName);
// The same from a file's text; fileName is what the description records.
levelInfo_t* levelInfoFromText(const std::string& text, const std::string& fileName);
void freeLevelInfo(levelInfo_t** p);

// A mistake in a level file or a pack's info.ini, said once: "   Warning:
// FILE line N: what", rows and columns counted from 0 as the pack maker's
// guide counts them. The same mistake found again (the level read once more
// when it is played) is counted but not printed again.
void levelWarn(const std::string& file, int line, const std::string& what);
// How many mistakes have been found so far, also those not printed again: a
// tool compares the count before and after reading a level.
int levelWarningCount();

struct LevelInfoDeleter {
  void operator()(levelInfo_t* p) const;
};
using LevelInfoPtr = std::unique_ptr<levelInfo_t, LevelInfoDeleter>;

// One line of a level file without its line end (every carriage return in it
// is dropped too). Lines longer than LEVEL_LINE_MAX keep only their start.
// False at the end of the file.
constexpr std::size_t LEVEL_LINE_MAX = 4096;
bool levelReadLine(std::istream& in, std::string& line);

// The level file's written form for pf's board and pf->levelInfo (a missing
// description or text writes an empty value).
std::string levelFileText(const playField* pf);
// A level file's text with its par line set to par (added before "[data]"
// when it has none), everything else as it stands; false when the text has
// no "[data]" line.
bool levelTextWithPar(const std::string& text, int par, std::string& out);
