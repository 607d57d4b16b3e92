// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/pack.h"
#include "platform/trace.h"

#include "core/levels.h"
#include "io/levels_list.h"
#include "io/records.h"
#include "io/stats.h"
#include "io/userfiles.h"
#include "core/strutil.h"
#include "platform/safeopen.h"

#include <algorithm>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

packStateType ps;

void freePacks() {
  if (!ps.packs) return;
  for (listItem* it = ps.packs->next; it; it = it->next) {
    packInfoType* p = listData<packInfoType>(it);
    freeLevelList(&p->levels);
    delete p;
  }
  freeList(ps.packs);
  ps.packs = nullptr;
  ps.cp = nullptr;
  ps.numPacks = 0;
  ps.selected = 0;
}

void readInfo(packInfoType& p, const std::string& dir, std::vector<playListItem>& playList) {
  std::string fn = dir + "/info.ini";
  std::string text;
  FileStatus s = safeReadFile(fn, TEXT_FILE_MAX, text);
  if (s == FileStatus::Ok && !text.empty()) {
    packInfoFromText(text, dir, p, playList);
    return;
  }
  // A refused file has been reported as what it is, not as missing.
  if (s == FileStatus::Missing) std::printf("   Warning: '%s' not found, using defaults.\n", fn.c_str());
  if (s == FileStatus::Ok) std::printf("   Warning: '%s' is empty, using defaults.\n", fn.c_str());
  p.name = dir;
  p.author = p.comment = "info.ini not found";
}

SurfacePtr loadIcon(const std::string& dir) {
  std::string fn = dir + "/icon.png";
  FileStatus s = FileStatus::Missing;
  SurfacePtr icon = loadImg(fn, PACK_ICON_LIMITS, &s);
  if (!icon) {
    if (s == FileStatus::Missing) std::printf("   Warning: '%s' not found.\n", fn.c_str());
    icon = loadImg("data/noicon.png");
  }
  return packFitIcon(std::move(icon));
}

}  // namespace

packStateType* packState() { return &ps; }

void packInfoFromText(const std::string& text, const std::string& dir, packInfoType& p,
                      std::vector<playListItem>& playList) {
  std::istringstream in(text);
  bool haveName = false;
  const std::string file = dir + "/info.ini";
  std::string line, key, val;
  for (int n = 1; textReadLine(in, line); ++n) {
    stripNewLine(line);
    if (!splitVals('=', line, key, val)) continue;
    // Taken as they stand, so "author = X" would be an unknown key "author ";
    // a blank after '=' stays part of the value.
    if (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
      levelWarn(file, n, "spaces around '=' in '" + line + "' (ignored; write KEY=VALUE)");
      continue;
    }
    if (!val.empty() && (val[0] == ' ' || val[0] == '\t'))
      levelWarn(file, n, "a space after '=' in '" + line + "' (kept in the value; write KEY=VALUE)");
    if (key == "packname") {
      p.name = val;
      haveName = true;
    } else if (key == "author") {
      p.author = "By " + val;
    } else if (key == "comment") {
      p.comment = "-" + val;
    } else if (key == "mus") {
      std::string::size_type comma = val.find(',');
      std::string::size_type dash = val.find('-');
      // Both ends must be whole level numbers: "1x" or a number past int
      // would otherwise become a range nobody wrote.
      long long from = 0, to = 0;
      if (comma == std::string::npos || dash == std::string::npos || dash > comma ||
          !strictInt(val.substr(0, dash), 0, INT32_MAX, from) ||
          !strictInt(val.substr(dash + 1, comma - dash - 1), 0, INT32_MAX, to)) {
        levelWarn(file, n, "'" + line + "': Playlist entry format is mus=XX-XX,song name.ogg where XX-XX is a level range.");
        continue;
      }
      playList.push_back({static_cast<int>(from), static_cast<int>(to), val.substr(comma + 1)});
    } else {
      levelWarn(file, n, "unknown key '" + key + "' (ignored)");
    }
  }
  // A file without a name still needs something in the pack choice.
  if (!haveName) p.name = dir;
}

int isFile(const std::string& fileName) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0) return 0;
  return S_ISREG(st.st_mode) ? 1 : 0;
}

std::string packGetFile(const std::string& path, const std::string& fn) {
  std::string own;
  if (ps.cp) {
    own = ps.cp->path + "/" + path + "/" + fn;
    if (isFile(own)) return own;
  }
  std::string fallback = std::string(DEFAULT_PACK_DIR) + "/" + path + "/" + fn;
  // The loader that fails next names only the fallback; a pack maker needs
  // to know where the file was looked for first.
  if (!own.empty() && own != fallback && !isFile(fallback))
    levelWarn(own, 0, "not found, nor the default pack's '" + fallback + "'");
  return fallback;
}

SurfacePtr packFitIcon(SurfacePtr img) {
  if (!img || (img->w <= PACK_ICON_SIZE && img->h <= PACK_ICON_SIZE)) return img;
  int big = std::max(img->w, img->h);
  int w = std::max(1, img->w * PACK_ICON_SIZE / big);
  int h = std::max(1, img->h * PACK_ICON_SIZE / big);
  SurfacePtr out = makeSurface(w, h);
  if (!out) return nullptr;
  // Nearest pixel: no blending, so the transparent colour stays exact.
  for (int y = 0; y < h; ++y) {
    const uint16_t* srow = img->row(y * img->h / h);
    uint16_t* drow = out->row(y);
    for (int x = 0; x < w; ++x) drow[x] = srow[x * img->w / w];
  }
  setColorKey(out.get(), img->keyed);
  return out;
}

void packAdd(const std::string& packDir) {
  std::printf("Adding pack '%s'\n", packDir.c_str());
  if (!isFile(packDir + "/levels/level0.tvl")) {
    std::printf("   Error: must contain level0.tvl\n");
    return;
  }
  packInfoType* p = new packInfoType();
  std::vector<playListItem> playList;
  readInfo(*p, packDir, playList);
  p->path = packDir;
  p->icon = loadIcon(packDir);
  std::string fin = packDir + "/finished.png";
  p->hasFinishedImg = isFile(fin);
  if (!p->hasFinishedImg) std::printf("   Warning: '%s' not found.\n", fin.c_str());

  // The completion picture is looked up in this pack first.
  ps.cp = p;
  makeLevelList(&p->levels, packDir);
  p->numLevels = listSize(p->levels) - 1;
  if (!ps.packs) ps.packs = initList();
  listAddData(ps.packs, p);
  ps.numPacks += 1;

  for (const playListItem& e : playList) {
    int i = 0;
    for (listItem* it = p->levels->next; it && i < p->numLevels; it = it->next, ++i)
      if (e.from <= i && i <= e.to) listData<levelInfo_t>(it)->musicFile = e.song;
  }
}

namespace {
// The pack directories directly below base ("packs", or the player's own
// pack directory), as "base/name", in plain byte order: "packs/10" before
// "packs/9", upper case first. False when base cannot be opened.
bool packDirsIn(const std::string& base, std::vector<std::string>& dirs) {
  dirs.clear();
  DIR* d = opendir(base.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    std::string path = base + "/" + name;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
      std::printf("packInit(); Error: stat('%s') failed!\n", path.c_str());
      continue;
    }
    if (!S_ISDIR(st.st_mode) || path == DEFAULT_PACK_DIR) continue;
    dirs.push_back(path);
  }
  closedir(d);
  std::sort(dirs.begin(), dirs.end());
  return true;
}

std::string lastComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void packInit() {
  trace("initPack();\n");
  ps.finishedImg.reset();
  freePacks();
  ps.packs = initList();
  packAdd(DEFAULT_PACK_DIR);

  std::vector<std::string> installed;
  if (!packDirsIn("packs", installed)) std::printf("packInit(); Eror: No packs found.\n");
  for (const std::string& p : installed) packAdd(p);
  // An installed game also lists the player's own packs, after the installed
  // ones. A pack's scores are filed under its directory name, so a player's
  // pack named like an installed one would share (and spoil) its scores.
  std::vector<std::string> own;
  if (!getUserPackDir().empty() && packDirsIn(getUserPackDir(), own)) {
    for (const std::string& p : own) {
      const std::string name = lastComponent(p);
      bool clash = name == lastComponent(DEFAULT_PACK_DIR);
      for (const std::string& q : installed) clash = clash || lastComponent(q) == name;
      if (clash) {
        std::printf("packInit(); Warning: '%s' has the name of an installed pack, skipped.\n", p.c_str());
        continue;
      }
      packAdd(p);
    }
  }
  std::printf("initPack(); Added %i packs.\n", ps.numPacks);
}

void packSet(int packNum) {
  if (packNum >= 0 && packNum < ps.numPacks) {
    ps.selected = packNum;
  } else {
    std::printf("packSet(); Error: packNum '%i' out of range (%i)\n", packNum, ps.numPacks);
    ps.selected = 0;
  }
  trace("packSet(); Selecting pack %i...\n", ps.selected);
  ps.cp = ps.packs ? listGet<packInfoType>(ps.packs, ps.selected) : nullptr;
  ps.finishedImg.reset();
  trace("packSet(); Selected pack '%s' Loading stats..\n", ps.cp ? ps.cp->path.c_str() : "");
  statsLoad();
  recordsLoad();
  trace("packSet(); Stats loaded.\n");
}

void packSetByPath(const std::string& dir) {
  int i = 0;
  if (ps.packs)
    for (listItem* it = ps.packs->next; it; it = it->next, ++i)
      if (listData<packInfoType>(it)->path == dir) {
        packSet(i);
        return;
      }
  packSet(0);
}

int getNumLevels() { return ps.cp ? ps.cp->numLevels : 0; }

levelInfo_t* levelInfo(int num) {
  if (!ps.cp || !ps.cp->levels) return nullptr;
  return listGet<levelInfo_t>(ps.cp->levels, num);
}

