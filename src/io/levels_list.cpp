// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/levels_list.h"

#include "core/levels.h"
#include "io/pack.h"
#include "io/userfiles.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

// Null until makeUserLevelList or addUserLevel first runs.
listItem* userLevelFiles = nullptr;
// Cached count, refreshed after each change to the list.
int numUserLevels = 0;

// Appends the descriptions of "<prefix><i>.tvl" from 0 up to the first gap.
void appendNumbered(listItem* list, const std::string& prefix) {
  // Stops at the first number that mkLevelInfo cannot read: with level0, level1 and level3
  // present, only two entries are listed.
  for (int i = 0;; ++i) {
    levelInfo_t* li = mkLevelInfo(prefix + std::to_string(i) + ".tvl");
    if (!li) return;
    listAddData(list, li);
  }
}

}  // namespace

void makeLevelList(listItem** list, const std::string& dir) {
  *list = initList();
  appendNumbered(*list, dir + "/levels/level");
  // Always appended last, which is why packAdd counts levels as the list size minus 1.
  levelInfo_t* done = new levelInfo_t();
  done->fontName.clear();
  done->cursorName.clear();
  // packGetFile searches the current pack first, so the pack being listed must already be current.
  done->imgFile = packGetFile(".", "complete.png");
  listAddData(*list, done);
}

void freeLevelList(listItem** list) {
  if (!*list) return;
  // Starts after the head node, as every walk of these lists in this file does.
  for (listItem* it = (*list)->next; it; it = it->next) {
    levelInfo_t* li = listData<levelInfo_t>(it);
    freeLevelInfo(&li);
  }
  freeList(*list);
  *list = nullptr;
}

void makeUserLevelList() {
  // freeLevelList returns at once on a null list, so the first call is harmless.
  freeLevelList(&userLevelFiles);
  userLevelFiles = initList();
  appendNumbered(userLevelFiles, getUserLevelDir() + "/level");
  numUserLevels = listSize(userLevelFiles);
}

void addUserLevel(const std::string& fn) {
  if (!userLevelFiles) userLevelFiles = initList();
  // The file names are compared as plain strings, so one file spelled through two different paths
  // is added twice.
  for (listItem* it = userLevelFiles->next; it; it = it->next)
    if (listData<levelInfo_t>(it)->file == fn) return;
  levelInfo_t* li = mkLevelInfo(fn);
  if (!li) {
    std::printf("Strange error, couldn't open saved level.\n");
    return;
  }
  listAddData(userLevelFiles, li);
  numUserLevels = listSize(userLevelFiles);
}

std::optional<std::string> userLevelFile(int num) {
  // Bounded by the cached count rather than by walking the list.
  if (!userLevelFiles || num < 0 || num >= numUserLevels) return std::nullopt;
  levelInfo_t* li = listGet<levelInfo_t>(userLevelFiles, num);
  if (!li) return std::nullopt;
  return li->file;
}

int getNumUserLevels() { return numUserLevels; }

std::string nextFreeUserLevelFile() {
  const std::string prefix = getUserLevelDir() + "/level";
  // The loop is unbounded; it ends at the first name that lstat fails on.
  for (int i = 0;; ++i) {
    std::string fn = prefix + std::to_string(i) + ".tvl";
    struct stat st;
    // Anything at all by that name, even a broken link, keeps its number.
    // Any other failure (an unreadable directory) ends the search too: the
    // save itself then refuses to replace anything and says why.
    if (::lstat(fn.c_str(), &st) != 0) return fn;
  }
}

bool isUserLevelFile(const std::string& fn) {
  const std::string prefix = getUserLevelDir() + "/level";
  // At least one digit plus ".tvl" must follow the prefix: "level.tvl" fails here.
  if (fn.compare(0, prefix.size(), prefix) != 0 || fn.size() < prefix.size() + 5) return false;
  // The bytes between the prefix and ".tvl" must all be digits: "level12.tvl" passes and
  // "level1a.tvl" does not.
  const std::string num = fn.substr(prefix.size(), fn.size() - prefix.size() - 4);
  return fn.compare(fn.size() - 4, 4, ".tvl") == 0 && !num.empty() &&
         num.find_first_not_of("0123456789") == std::string::npos;
}

listItem* userLevels() { return userLevelFiles; }
