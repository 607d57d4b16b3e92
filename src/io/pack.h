// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Level packs: the registry of every pack below "packs/", the current pack,
// and the asset lookup every module finds its theme and data files through.

#include "core/list.h"
#include "platform/picture.h"

#include <string>
#include <vector>

struct levelInfo_t;

// The pack every other pack falls back to; always registered first.
constexpr const char* DEFAULT_PACK_DIR = "packs/000_tavrick";
// The pack box shows the icon in a square of this size.
constexpr int PACK_ICON_SIZE = 32;
// An icon is shrunk to that square, so a larger picture gains nothing; this
// is as large as one may be before it is refused rather than decoded.
constexpr pictureLimits_t PACK_ICON_LIMITS{512, 512, 2 * 1024 * 1024};

// One "mus" entry of a pack's info.ini while the pack is read.
struct playListItem {
  int from = 0;
  int to = 0;
  std::string song;
};

struct packInfoType {
  std::string name;
  std::string author;   // "By " + author
  std::string comment;  // "-" + comment
  std::string path;     // "packs/<dir>"
  SurfacePtr icon;      // at most 32x32; null only when no icon picture could be read
  listItem* levels = nullptr;  // levelInfo_t*: levels 0..n-1, then the completion entry
  int numLevels = 0;
  int hasFinishedImg = 0;
};

struct packStateType {
  int numPacks = 0;
  int selected = 0;
  listItem* packs = nullptr;  // packInfoType*, in registration order
  packInfoType* cp = nullptr;
  SurfacePtr finishedImg;  // only while the finished picture is shown
};

packStateType* packState();

// Builds the registry: the default pack, then every other directory below
// "packs/" in byte order of its path.
void packInit();
// Reads one pack and registers it if it has a level 0.
void packAdd(const std::string& packDir);
// Fills name, author, comment and the playlist from the text of a pack's
// info.ini; dir is the pack's path, its name when the file gives none.
void packInfoFromText(const std::string& text, const std::string& dir, packInfoType& p,
                      std::vector<playListItem>& playList);
// Makes pack packNum current and loads its progress; pack 0 when out of range.
void packSet(int packNum);
// Makes the pack with this path current; the default pack when none has it.
void packSetByPath(const std::string& dir);

// The asset lookup: "<current pack>/<path>/<fn>" when that is a regular file,
// else the default pack's "<path>/<fn>", unchecked (the caller's load reports
// a file that is in neither pack).
std::string packGetFile(const std::string& path, const std::string& fn);

// 1 when fileName exists and is a regular file; 0 otherwise, also when it
// cannot be examined.
int isFile(const std::string& fileName);

// Number of real levels of the current pack (0 without a current pack).
int getNumLevels();
// Entry num of the current pack's level list; num == getNumLevels() gives
// the completion entry; null outside the list.
levelInfo_t* levelInfo(int num);

// Fits a picture into PACK_ICON_SIZE square: a larger one is scaled down,
// keeping its proportions, so it never spills out of the box.
SurfacePtr packFitIcon(SurfacePtr img);
