// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/desktopini.h"

#include "core/strutil.h"
#include "io/userfiles.h"
#include "platform/safefile.h"
#include "platform/safeopen.h"

#include <cstdio>
#include <sstream>
#include <set>

#include <unistd.h>

namespace {
// The file's lines; false when it is there but cannot be read (or is
// refused), so that a writer never replaces lines it could not see.
bool readLines(std::vector<std::string>& lines) {
  // Cleared first, so every failing return leaves no lines behind.
  lines.clear();
  std::string text;
  const FileStatus s = safeReadFile(desktopIniPath(), TEXT_FILE_MAX, text);
  // A missing file counts as success with no lines, so a writer creates it; any other failure
  // returns false.
  if (s != FileStatus::Ok) return s == FileStatus::Missing;
  std::istringstream in(text);
  for (std::string line; textReadLine(in, line);) {
    stripNewLine(line);
    lines.push_back(line);
  }
  return true;
}
}  // namespace

std::string desktopIniPath() { return getConfigDir() + "/desktop.ini"; }

std::map<std::string, std::string> desktopIniRead() {
  std::map<std::string, std::string> out;
  std::string key, val;
  std::vector<std::string> lines;
  // The result is ignored, so an unreadable file reads as an empty map, the same as a missing one.
  readLines(lines);
  for (const std::string& line : lines)
    if (splitVals('=', line, key, val)) out[key] = val;
  return out;
}

bool desktopIniWrite(const std::vector<std::pair<std::string, std::string>>& values) {
  auto lineOf = [](const std::string& key, std::string val) {
    stripNewLine(val);  // a line break would let the rest pose as another key
    return key + "=" + val;
  };
  std::vector<std::string> lines;
  if (!readLines(lines)) {
    std::printf("desktopIniWrite(); Error: Couldn't read '%s', left as it is.\n", desktopIniPath().c_str());
    return false;
  }
  std::set<std::string> written;
  std::string out;
  std::string key, val;
  for (const std::string& line : lines) {
    const std::pair<std::string, std::string>* mine = nullptr;
    if (splitVals('=', line, key, val))
      for (const auto& kv : values)
        if (kv.first == key) mine = &kv;
    if (!mine) {
      out += line + "\n";
    } else if (written.insert(key).second) {
      out += lineOf(mine->first, mine->second) + "\n";
    }
  }
  // Keys not met in the file are appended in the order of values, each once.
  for (const auto& kv : values)
    if (written.insert(kv.first).second) out += lineOf(kv.first, kv.second) + "\n";
  // The whole text goes through writeFileAtomic.
  if (writeFileAtomic(desktopIniPath(), out)) return true;
  std::printf("desktopIniWrite(); Error: Couldn't write '%s'.\n", desktopIniPath().c_str());
  return false;
}
