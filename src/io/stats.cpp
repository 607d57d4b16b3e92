// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/stats.h"
#include "platform/trace.h"

#include "core/levels.h"

#include "io/pack.h"
#include "platform/notice.h"
#include "platform/safefile.h"
#include "platform/safeopen.h"
#include "io/userfiles.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

// The largest pack progress read from a file: far beyond any pack.
constexpr int32_t STATS_MAX_PROGRESS = 999999;

namespace {

stats_t st;

void freeEntries(listItem*& l) {
  if (!l) return;
  for (listItem* it = l->next; it; it = it->next) delete listData<hsEntry_t>(it);
  freeList(l);
  l = nullptr;
}

// The last component of a pack path names its file.
std::string fileStem(const std::string& packPath) {
  std::string::size_type slash = packPath.rfind('/');
  return slash == std::string::npos ? packPath : packPath.substr(slash + 1);
}

// The file stores little-endian int32 whatever the machine is.
void putInt(std::string& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xff);
}

void putEntry(std::string& out, const hsEntry_t& e) {
  out.append(e.name, sizeof e.name);
  putInt(out, e.levelNum);
  putInt(out, e.score);
  putInt(out, e.time);
  putInt(out, e.moves);
  putInt(out, e.combos);
}

// Reads what the file has and never more; a short read leaves ok() false.
class HigReader {
 public:
  explicit HigReader(std::istream& in) : in_(in) {}
  bool ok() const { return ok_; }
  bool readInt(int32_t& v) {
    unsigned char b[4];
    if (!readBytes(b, 4)) return false;
    v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                             uint32_t(b[3]) << 24);
    return true;
  }
  bool readEntry(hsEntry_t& e) {
    hsEntry_t t;
    if (!readBytes(reinterpret_cast<unsigned char*>(t.name), sizeof t.name)) return false;
    if (!readInt(t.levelNum) || !readInt(t.score) || !readInt(t.time) || !readInt(t.moves) ||
        !readInt(t.combos))
      return false;
    e = t;
    return true;
  }

 private:
  bool readBytes(unsigned char* b, std::streamsize n) {
    if (!ok_) return false;
    in_.read(reinterpret_cast<char*>(b), n);
    ok_ = in_.gcount() == n;
    return ok_;
  }
  std::istream& in_;
  bool ok_ = true;
};

int32_t addSat(int32_t a, int32_t b) {
  int64_t s = int64_t(a) + int64_t(b);
  return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

}  // namespace

void statsRead(const std::string& bytes) {
  std::istringstream in(bytes);
  HigReader r(in);
  const char* path = st.hsFn.c_str();
  int32_t version = 0;
  if (!r.readInt(version)) {
    std::printf("statsLoad(); Warning: '%s' is too short to hold its header, ignored.\n", path);
    return;
  }
  if (version != HS_FILE_VERSION) {
    std::printf("File '%s' is version %i but current version is %i, delete the file.\n", path,
                version, HS_FILE_VERSION);
    return;
  }
  statsFileHeader_t h;
  h.numLevelEntries = h.numHsEntries = 0;
  int32_t progress = -1;
  // The game itself writes -1 up to the number of levels; a stranger's
  // INT_MAX would overflow the menus' "progress + 1". Levels a pack has
  // lost may come back, so the bound is generous rather than the pack's size.
  if (r.readInt(progress)) st.progress = std::clamp<int32_t>(progress, -1, STATS_MAX_PROGRESS);
  r.readInt(h.numLevelEntries) && r.readInt(h.numHsEntries);
  bool shortFile = !r.ok();
  if (h.numLevelEntries < 0 || h.numHsEntries < 0) {
    std::printf("statsLoad(); Warning: '%s' gives a negative number of entries, read as none.\n",
                path);
    h.numLevelEntries = std::max<int32_t>(h.numLevelEntries, 0);
    h.numHsEntries = std::max<int32_t>(h.numHsEntries, 0);
  }
  // Counts are only a promise: the loops end with the file.
  for (int32_t i = 0; i < h.numLevelEntries && r.ok(); ++i) {
    hsEntry_t e;
    if (!r.readEntry(e)) break;
    if (hsEntry_t* slot = listGet<hsEntry_t>(st.levelStats, e.levelNum)) *slot = e;
  }
  int dropped = 0;
  for (int32_t i = 0; i < h.numHsEntries && r.ok(); ++i) {
    hsEntry_t e;
    if (!r.readEntry(e)) break;
    if (listSize(st.packHsTable) >= HS_TABLE_SIZE) {
      dropped = 1;  // no need to read on through a stranger's huge file
      break;
    }
    listAddData(st.packHsTable, new hsEntry_t(e));
  }
  if (shortFile || !r.ok())
    std::printf("statsLoad(); Warning: '%s' ends before the entries it promises, the rest count as absent.\n",
                path);
  if (dropped)
    std::printf("statsLoad(); Warning: '%s' holds more than %i high scores, the rest are dropped.\n",
                path, HS_TABLE_SIZE);
}

std::string hsName(const hsEntry_t& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }

void hsSetName(hsEntry_t& e, const std::string& name) {
  std::memset(e.name, 0, sizeof e.name);
  std::memcpy(e.name, name.data(), std::min<size_t>(name.size(), 10));
}

stats_t* stats() { return &st; }

void statsInit() {
  freeEntries(st.levelStats);
  freeEntries(st.packHsTable);
  st = stats_t();
  trace("statsInit(); Stats ready to be refreshed.\n");
}

void statsReset(int numLevels, const std::string& hsFn) {
  st.progress = -1;
  st.cl = nullptr;  // pointed into the entries about to go
  freeEntries(st.levelStats);
  st.levelStats = initList();
  for (int i = 0; i < numLevels; ++i) {
    hsEntry_t* e = new hsEntry_t();
    e->levelNum = i;
    e->time = HS_NO_RESULT;
    e->moves = HS_NO_RESULT;
    listAddData(st.levelStats, e);
  }
  freeEntries(st.packHsTable);
  st.packHsTable = initList();
  st.hsFn = hsFn;
}

void statsLoad() {
  packInfoType* cp = packState()->cp;
  statsReset(getNumLevels(), cp ? getHighscoreDir() + "/" + fileStem(cp->path) + ".hig" : std::string());
  if (st.hsFn.empty()) return;
  std::string bytes;
  // A pack never played has no file; a refused one has been reported.
  if (safeReadFile(st.hsFn, TEXT_FILE_MAX, bytes) == FileStatus::Ok) statsRead(bytes);
}

std::string statsBytes() {
  int numLevels = st.levelStats ? listSize(st.levelStats) : 0;
  int numHs = st.packHsTable ? listSize(st.packHsTable) : 0;
  std::string out;
  putInt(out, HS_FILE_VERSION);
  putInt(out, st.progress);
  putInt(out, numLevels);
  putInt(out, numHs);
  for (listItem* l : {st.levelStats, st.packHsTable})
    if (l)
      for (listItem* it = l->next; it; it = it->next) putEntry(out, *listData<hsEntry_t>(it));
  return out;
}

void statsSave() {
  if (!userFilesSaving()) return;
  if (st.hsFn.empty()) {
    std::printf("statsSave(); Fatal error; Called to save stats, but there's no filename to save.\n");
    return;
  }
  if (int err = writeFileAtomicErr(st.hsFn, statsBytes())) {
    std::printf("Error, couldn't open '%s' for writing.\n", st.hsFn.c_str());
    noticeShow("Scores not saved: " + saveErrorText(err));
  }
}

void statsSetLevel(int l) { st.cl = st.levelStats ? listGet<hsEntry_t>(st.levelStats, l) : nullptr; }

// A won level's figures join the campaign's running totals, in every mode.
static hsEntry_t& addLevelToCampaign(player_t* p) {
  hsEntry_t& h = p->hsEntry;
  statsSetLevel(h.levelNum);
  h.time = p->playedMs / 1000;
  hsEntry_t& c = p->campStats;
  c.levelNum = p->level;
  c.score = addSat(c.score, h.score);
  c.time = addSat(c.time, h.time);
  c.moves = addSat(c.moves, h.moves);
  c.combos = addSat(c.combos, h.combos);
  return h;
}

void statsSubmitBest() {
  player_t* p = player();
  hsEntry_t& h = addLevelToCampaign(p);
  statsUpload(h.levelNum, h.time, h.moves, h.combos, h.score, "complete", 0);
  st.progress = std::max<int>(st.progress, h.levelNum);
  if (hsEntry_t* b = st.cl) {
    if (h.score > b->score) b->score = h.score;
    if (h.time < b->time) b->time = h.time;
    if (h.moves < b->moves) b->moves = h.moves;
    if (h.combos > b->combos) b->combos = h.combos;
  }
  statsSave();
}

void statsSubmitRelaxed() {
  player_t* p = player();
  addLevelToCampaign(p);
  p->relaxed = 1;
}

int statsIsHighScore() {
  // The table is the timed game's: a run with a level played without the
  // clock never takes a place in it.
  if (player()->relaxed) return 0;
  int score = player()->campStats.score;
  if (score < HS_MIN_SCORE) return 0;
  int place = 1;
  if (st.packHsTable)
    for (listItem* it = st.packHsTable->next; it; it = it->next, ++place)
      if (listData<hsEntry_t>(it)->score < score) return place;
  return place <= HS_TABLE_SIZE ? place : 0;
}

void statsSaveHighScore() {
  int p = statsIsHighScore();
  if (!st.packHsTable) st.packHsTable = initList();
  if (p > 0) listInsertData(st.packHsTable, new hsEntry_t(player()->campStats), p - 1);
  while (listSize(st.packHsTable) > HS_TABLE_SIZE) {
    listItem* last = st.packHsTable;
    while (last->next) last = last->next;
    delete listData<hsEntry_t>(last);
    listRemoveItem(st.packHsTable, last);
    delete last;
  }
  statsSave();
  initPlayer();
}

namespace {
// The table's columns: level, name, score, time, moves, combos.
constexpr const char* HS_LINE_FORMAT = "%2i %-10s %5i %5s %3i %2i";
constexpr const char* HS_HEADER_FORMAT = "%2s %-10s %5s %5s %3s %2s";
constexpr size_t HS_LINE_MAX = 34;

std::string formatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatText(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  va_end(again);
  return out;
}
}  // namespace

std::string statsHsLine(const hsEntry_t& e) {
  // Whatever a stranger's file holds, the line is formatted into a growing
  // string: snprintf tells the length first.
  std::string name = hsName(e).substr(0, 10);
  // Seconds have two digits; a space always parts the columns, and the
  // level is the one a player counts, from 1.
  const std::string clock = formatText("%i:%02i", e.time / 60, e.time % 60);
  std::string out = formatText(HS_LINE_FORMAT, levelDisplayNumber(e.levelNum), name.c_str(), e.score,
                               clock.c_str(), e.moves, e.combos);
  // A stranger's file may hold numbers wider than their columns: the line
  // is cut rather than run off the screen.
  if (out.size() > HS_LINE_MAX) out.resize(HS_LINE_MAX);
  return out;
}

std::string statsHsHeader() {
  return formatText(HS_HEADER_FORMAT, "Lv", "Name", "Score", "Time", "Mov", "Cb");
}


void statsUpload(int, int, int, int, int, const std::string&, int) {}
