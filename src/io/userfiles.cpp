// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/userfiles.h"

#include "platform/paths.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>

namespace {
std::string strConfDir;
std::string strEditLvlDir;
std::string strHsDir;
std::string strUserDataDir;
std::string strUserPackDir;

// A path that already exists is left exactly as it is. A failed mkdir is not
// reported here: the file operations in that directory report their own.
void ensureDir(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) mkdir(path.c_str(), 0700);
}
}  // namespace

void initUserPaths() {
  strConfDir = ".";
  strEditLvlDir = strConfDir + "/editorlevels";
  strHsDir = strConfDir + "/highscores";
  strUserDataDir = strConfDir;
  strUserPackDir.clear();
  ensureDir(strConfDir);
  ensureDir(strEditLvlDir);
  ensureDir(strHsDir);
}

bool initUserPathsXdg(std::string& err) {
  const std::string config = xdgBaseDir("XDG_CONFIG_HOME", ".config");
  const std::string data = xdgBaseDir("XDG_DATA_HOME", ".local/share");
  if (config.empty() || data.empty()) {
    err = "no home directory for the settings and scores (set HOME or XDG_CONFIG_HOME and XDG_DATA_HOME)";
    return false;
  }
  strConfDir = config + "/tavrick";
  strUserDataDir = data + "/tavrick";
  strEditLvlDir = strUserDataDir + "/editorlevels";
  strHsDir = strUserDataDir + "/highscores";
  strUserPackDir = strUserDataDir + "/packs";
  // As in a source-tree run, a directory that cannot be made does not stop
  // the game; the files in it report their own errors when written.
  for (const std::string* d : {&strConfDir, &strEditLvlDir, &strHsDir, &strUserPackDir})
    if (!makeDirs(*d)) std::printf("initUserPaths(); Warning: couldn't create '%s'.\n", d->c_str());
  return true;
}

std::string getConfigDir() { return strConfDir; }
std::string getHighscoreDir() { return strHsDir; }
std::string getUserLevelDir() { return strEditLvlDir; }
std::string getUserDataDir() { return strUserDataDir; }
std::string getUserPackDir() { return strUserPackDir; }
