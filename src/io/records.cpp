// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/records.h"

#include <climits>
#include <cstdio>
#include <sstream>

#include "core/strutil.h"
#include "io/stats.h"
#include "platform/notice.h"
#include "platform/safefile.h"
#include "platform/safeopen.h"
#include "io/userfiles.h"


namespace {

// Level number to fewest pushes, for the solved levels only.
std::map<int, int> records;
std::string path;

constexpr const char* HEADER = "tavrick-records 1";
constexpr const char* FOOTER = "end";
// As far as a level number in a pack's progress may go.
constexpr long long MAX_LEVEL = 999999;

// The records file sits beside the pack's .hig file and takes its stem.
std::string pathFor(const std::string& hsFn) {
  if (hsFn.empty()) return std::string();
  const std::string hig = ".hig";
  std::string stem = hsFn;
  if (stem.size() > hig.size() && stem.compare(stem.size() - hig.size(), hig.size(), hig) == 0)
    stem.resize(stem.size() - hig.size());
  return stem + ".records";
}

}  // namespace

std::string recordsText(const std::map<int, int>& solved) {
  std::string out = std::string(HEADER) + "\n";
  out += "# level (from 0) and the fewest pushes it was solved in\n";
  for (const auto& [level, pushes] : solved) out += std::to_string(level) + " " + std::to_string(pushes) + "\n";
  // The last line says the file was written whole: a copy cut short by a
  // full disk or a careless hand is told from one with fewer levels.
  out += std::string(FOOTER) + "\n";
  return out;
}

bool recordsFromText(const std::string& text, std::map<int, int>& solved, std::string& err) {
  std::istringstream in(text);
  std::string line;
  std::map<int, int> read;
  int n = 0;
  bool ended = false;
  while (textReadLine(in, line)) {
    stripNewLine(line);
    ++n;
    if (n == 1) {
      if (line != HEADER) {
        err = "it is not a records file";
        return false;
      }
      continue;
    }
    if (ended) {
      err = "line " + std::to_string(n) + " follows its end";
      return false;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line == FOOTER) {
      ended = true;
      continue;
    }
    const std::string::size_type space = line.find(' ');
    long long level = 0, pushes = 0;
    if (space == std::string::npos || !strictInt(line.substr(0, space), 0, MAX_LEVEL, level) ||
        !strictInt(line.substr(space + 1), 0, INT_MAX, pushes)) {
      err = "line " + std::to_string(n) + " is no level and pushes";
      return false;
    }
    read[static_cast<int>(level)] = static_cast<int>(pushes);
  }
  if (n == 0) {
    err = "it is empty";
    return false;
  }
  if (!ended) {
    err = "it ends early";
    return false;
  }
  solved = std::move(read);
  return true;
}

void recordsLoad() {
  records.clear();
  path = pathFor(stats()->hsFn);
  if (path.empty()) return;
  std::string text;
  switch (safeReadFile(path, TEXT_FILE_MAX, text)) {
    case FileStatus::Ok: break;
    case FileStatus::Missing:
      // The records are first written at the first level solved: until then
      // a pack has none, whether or not it was played, and that is no news.
      return;
    default:
      // Reported by the opener already.
      noticeShow("Level records unreadable: starting afresh");
      return;
  }
  std::string err;
  if (!recordsFromText(text, records, err)) {
    records.clear();
    std::printf("recordsLoad(); Warning: '%s' cannot be read (%s): the level records start afresh.\n",
                path.c_str(), err.c_str());
    noticeShow("Level records unreadable: starting afresh");
  }
}

void recordsSave() {
  if (!userFilesSaving() || path.empty()) return;
  if (int err = writeFileAtomicErr(path, recordsText(records))) {
    std::printf("recordsSave(); Error, couldn't write '%s'.\n", path.c_str());
    noticeShow("Level records not saved: " + saveErrorText(err));
  }
}

levelRecord_t recordOf(int l) {
  levelRecord_t r;
  auto it = records.find(l);
  if (it == records.end()) return r;
  r.solved = true;
  r.pushes = it->second;
  return r;
}

void recordsSubmitWin(int l, int pushes) {
  if (l < 0 || pushes < 0) return;
  auto it = records.find(l);
  if (it != records.end() && it->second <= pushes) return;
  records[l] = pushes;
  recordsSave();
}

int recordsLastSolved() { return records.empty() ? -1 : records.rbegin()->first; }

const std::string& recordsPath() { return path; }
