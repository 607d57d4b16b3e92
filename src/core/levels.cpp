// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/levels.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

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
int warnings = 0;
std::set<std::string> warned;

const char* const headerKeys[] = {"seconds", "board",  "tileset",    "author",    "levelname", "music",
                                  "sounddir", "charmap", "cursor", "startimage", "stopimage", "teleport", "par"};

std::optional<std::string> unlessNone(const std::string& v) {
  if (v == "none") return std::nullopt;
  return v;
}

bool knownKey(const std::string& key) {
  for (const char* k : headerKeys)
    if (key == k) return true;
  return false;
}

void applyHeaderLine(levelInfo_t* li, const std::string& line, int n) {
  const std::string where = li->file + " line " + std::to_string(n);
  std::string key, val;
  if (!splitVals('=', line, key, val)) return;
  // Keys and values are taken as they stand: "seconds = 30" names no key at
  // all, so it is said rather than quietly dropped; a blank after '=' stays
  // part of the value, and is said too.
  if (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
    levelWarn(li->file, n, "spaces around '=' in '" + line + "' (ignored; write KEY=VALUE)");
    return;
  }
  const bool spacedValue = !val.empty() && (val[0] == ' ' || val[0] == '\t');
  if (spacedValue && knownKey(key))
    levelWarn(li->file, n, "a space after '=' in '" + line + "' (kept in the value; write KEY=VALUE)");
  if (!knownKey(key)) {
    levelWarn(li->file, n, "unknown key '" + key + "' (ignored)");
    return;
  }
  if (key == "seconds") {
    // Read leniently as ever ("90s" is 90), kept within the millisecond
    // clock; a limit that is not above 0 would end the level at once, so it
    // gets the default. Either mistake is said once.
    const int lenient = std::clamp(lenientInt(val), -LEVEL_MAX_SECONDS, LEVEL_MAX_SECONDS);
    const size_t digits = val.find_first_not_of(" \t");  // a blank was warned of above
    long long strict = 0;
    const bool number = strictInt(digits == std::string::npos ? val : val.substr(digits), LLONG_MIN,
                                  LLONG_MAX, strict);
    const std::string fallback =
        lenient > 0 ? std::string() : "; the default of " + std::to_string(LEVEL_DEFAULT_SECONDS) + " is used";
    if (!number)
      levelWarn(li->file, n, "seconds='" + val + "' is not a whole number (read as " + std::to_string(lenient) +
                                 ")" + fallback);
    else if (lenient <= 0)
      levelWarn(li->file, n, "the time limit " + std::to_string(lenient) + " is not above 0" + fallback);
    li->seconds = lenient > 0 ? lenient : LEVEL_DEFAULT_SECONDS;
  } else if (key == "par") {
    // Only shown to the player: a mistake costs the level its par, nothing more.
    long long par = 0;
    if (strictInt(val, 1, LEVEL_MAX_PAR, par))
      li->par = static_cast<int32_t>(par);
    else
      levelWarn(li->file, n, "par='" + val + "' is not a whole number from 1 to " + std::to_string(LEVEL_MAX_PAR) +
                                 " (no par shown)");
  } else if (key == "board") li->bgFile = val;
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
    if (line == "[data]") {
      // No limit at all would end the level at once: the same default as a
      // limit that is not above 0.
      if (li->seconds <= 0) li->seconds = LEVEL_DEFAULT_SECONDS;
      return li.release();
    }
    applyHeaderLine(li.get(), line, n);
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

void levelWarn(const std::string& file, int line, const std::string& what) {
  ++warnings;
  std::string text = "   Warning: " + file + (line > 0 ? " line " + std::to_string(line) : "") + ": " + what;
  if (warned.insert(text).second) std::printf("%s\n", text.c_str());
}

int levelWarningCount() { return warnings; }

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
  if (li && li->par > 0) out += "\n#Fewest pushes that win\npar=" + std::to_string(li->par) + "\n";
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

bool levelTextWithPar(const std::string& text, int par, std::string& out) {
  // The header's lines as they stand, each with its own line end.
  std::vector<std::string> lines;
  std::string::size_type pos = 0, dataAt = std::string::npos;
  while (pos < text.size()) {
    std::string::size_type end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string raw = text.substr(pos, end - pos);
    std::string bare = raw;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
    if (bare == "[data]") {
      dataAt = pos;
      break;
    }
    lines.push_back(raw);
    pos = end;
  }
  if (dataAt == std::string::npos) return false;
  auto keyOf = [](const std::string& raw, const char* key) { return raw.rfind(key, 0) == 0; };
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string parLine = "par=" + std::to_string(par) + eol;
  std::string result;
  bool placed = false;
  bool hasPar = false;
  for (const std::string& l : lines) hasPar = hasPar || keyOf(l, "par=");
  for (const std::string& l : lines) {
    if (keyOf(l, "par=")) {
      // A second par line would win over the first when read: only one stays.
      if (!placed) result += parLine;
      placed = true;
      continue;
    }
    result += l;
    if (!hasPar && keyOf(l, "seconds=") && !placed) {
      // Where and how the game's own writer puts it.
      if (l.empty() || l.back() != '\n') result += eol;
      result += eol + "#Fewest pushes that win" + eol + parLine;
      placed = true;
    }
  }
  if (!placed) {
    if (!result.empty() && result.back() != '\n') result += eol;
    result += parLine;
  }
  out = result + text.substr(dataAt);
  return true;
}
