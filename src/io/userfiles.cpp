#include "io/userfiles.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace {
std::string strConfDir;
std::string strEditLvlDir;
std::string strHsDir;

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
  ensureDir(strConfDir);
  ensureDir(strEditLvlDir);
  ensureDir(strHsDir);
}

std::string getConfigDir() { return strConfDir; }
std::string getHighscoreDir() { return strHsDir; }
std::string getUserLevelDir() { return strEditLvlDir; }
