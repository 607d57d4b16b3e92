// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/levels.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/board.h"
#include "core/strutil.h"
#include "core/teleport.h"
#include "platform/safeopen.h"

levelInfo_t::levelInfo_t() : teleList(initList()) {}
levelInfo_t::~levelInfo_t() { teleFreeList(teleList); }

bool levelReadLine(std::istream& in, std::string& line) {
  // The format promises at most 127 characters a line. A longer line is
  // read whole rather than cut into pieces that would read as lines of their
  // own; only beyond LEVEL_LINE_MAX is the rest dropped, so that a
  // stranger's file cannot make us hold gigabytes.
  line.clear();
  int c = in.get();
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = in.get())
    if (c != '\r' && line.size() < LEVEL_LINE_MAX) line += static_cast<char>(c);
  return true;
}

namespace {

std::optional<std::string> unlessNone(const std::string& v) {
  if (v == "none") return std::nullopt;
  return v;
}

void applyHeaderLine(levelInfo_t* li, const std::string& line, const std::string& where) {
  std::string key, val;
  if (!splitVals('=', line, key, val)) return;
  if (key == "seconds")
    li->seconds = std::clamp(lenientInt(val), -LEVEL_MAX_SECONDS, LEVEL_MAX_SECONDS);
  else if (key == "board") li->bgFile = val;
  else if (key == "tileset") li->tileFile = val;
  else if (key == "author") li->author = val;
  else if (key == "levelname") li->levelName = val;
  else if (key == "music") li->musicFile = unlessNone(val);
  else if (key == "sounddir") li->soundDir = val;
  else if (key == "charmap") li->fontName = val;
  else if (key == "cursor") li->cursorName = val;
  else if (key == "startimage") li->startImg = unlessNone(val);
  else if (key == "stopimage") li->stopImg = unlessNone(val);
  else if (key == "teleport") teleAddFromString(li->teleList, val, where);
}
}  // namespace

levelInfo_t* levelInfoFromText(const std::string& text, const std::string& fileName) {
  std::istringstream in(text);
  LevelInfoPtr li(new levelInfo_t());
  li->file = fileName;
  li->imgFile = fileName + ".png";
  std::string line;
  for (int n = 1; levelReadLine(in, line); ++n) {
    if (line == "[data]") return li.release();
    applyHeaderLine(li.get(), line, fileName + " line " + std::to_string(n));
  }
  return nullptr;
}

levelInfo_t* mkLevelInfo(const std::string& fileName) {
  std::string text;
  if (safeReadFile(fileName, TEXT_FILE_MAX, text) != FileStatus::Ok) return nullptr;
  levelInfo_t* li = levelInfoFromText(text, fileName);
  // A missing file is how a level list finds its end and says nothing; a
  // file that is there but is no level is worth a word.
  if (!li) std::printf("   Warning: '%s' skipped: it has no [data] line, so it is no level.\n", fileName.c_str());
  return li;
}

void freeLevelInfo(levelInfo_t** p) {
  if (!p) return;
  delete *p;
  *p = nullptr;
}

void LevelInfoDeleter::operator()(levelInfo_t* p) const { freeLevelInfo(&p); }

std::string levelFileText(const playField* pf) {
  const levelInfo_t* li = pf->levelInfo;
  auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string(); };
  auto orNone = [](const std::optional<std::string>& v) { return v ? *v : std::string("none"); };
  std::string out;
  out += "#Author of level\n";
  out += "author=" + (li ? text(li->author) : "") + "\n";
  out += "\n#Name of the level\n";
  out += "levelname=" + (li ? text(li->levelName) : "") + "\n";
  out += "\n#Seconds to complete level\n";
  out += "seconds=" + std::to_string(li ? li->seconds : 0) + "\n";
  out += "\n";
  out += "board=" + (li ? text(li->bgFile) : "") + "\n";
  out += "tileset=" + (li ? text(li->tileFile) : "") + "\n";
  out += "sounddir=" + (li ? text(li->soundDir) : "") + "\n";
  out += "music=" + (li ? orNone(li->musicFile) : "none") + "\n";
  out += "charmap=" + (li ? li->fontName : "charmap") + "\n";
  out += "cursor=" + (li ? li->cursorName : "cursor.png") + "\n";
  out += "startimage=" + (li ? orNone(li->startImg) : "none") + "\n";
  out += "stopimage=" + (li ? orNone(li->stopImg) : "none") + "\n";
  if (li) {
    if (std::optional<std::string> tele = teleMkStrings(li->teleList))
      out += "\n#Teleports\n" + *tele;
  }
  out += "\n#The level-data block\n[data]\n";
  for (int y = 0; y < BOARD_SIZE; ++y) {
    for (int x = 0; x < BOARD_SIZE; ++x) {
      const brickType* b = pf->board[x][y];
      // Only objects a level can hold are written; the blocker of a running
      // board stands for something elsewhere.
      int v = (b && b->type > 0 && b->type <= STDWALL) ? b->type : 0;
      char buf[4];
      std::snprintf(buf, sizeof buf, "%02d", v);
      out += buf;
    }
    out += "\n";
  }
  return out;
}
