// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/mbrowse.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

listItem* fl = nullptr;

bool isMusicName(const std::string& n) {
  if (n.size() < 4) return false;
  std::string ext = n.substr(n.size() - 4);
  return ext == ".ogg" || ext == ".mp3";
}

void add(std::string fullName, std::string name, int dir) {
  listAddData(fl, new fileListItem_t{std::move(fullName), std::move(name), dir});
}

}  // namespace

listItem* fileList() { return fl; }

void fileListFree() {
  if (!fl) return;
  for (listItem* it = fl->next; it; it = it->next) delete listData<fileListItem_t>(it);
  freeList(fl);
  fl = nullptr;
}

void fileListMake(const std::string& path) {
  fileListFree();
  fl = initList();
  add(path + "/..", "[..]", 1);
  DIR* d = opendir(path.c_str());
  // An unreadable directory lists the names of "." instead; they are still
  // looked up under path, so only names that exist there too show up.
  if (!d) d = opendir(".");
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    std::string full = path + "/" + name;
    struct stat st;
    if (stat(full.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      add(full, "[" + name + "]", 1);
    else if (isMusicName(name))
      add(full, name, 0);
  }
  closedir(d);
}
