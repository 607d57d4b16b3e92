#pragma once
// Level packs: the registry of every pack below "packs/", the current pack,
// and the asset lookup every module finds its theme and data files through.

#include "list.h"

#include <string>

struct SDL_Surface;

// The pack every other pack falls back to; always registered first.
constexpr const char* DEFAULT_PACK_DIR = "packs/000_tavrick";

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
  SDL_Surface* icon = nullptr;  // owned; never larger than 32x32
  listItem* levels = nullptr;   // levelInfo_t*: levels 0..n-1, then the completion entry
  int numLevels = 0;
  int hasFinishedImg = 0;
};

struct spriteType;

struct packStateType {
  int numPacks = 0;
  int selected = 0;
  listItem* packs = nullptr;  // packInfoType*, in registration order
  packInfoType* cp = nullptr;
  SDL_Surface* packBoxImg = nullptr;   // owned, only while the pack choice is shown
  SDL_Surface* finishedImg = nullptr;  // owned by whoever shows it
  spriteType* packBoxSpr[2] = {nullptr, nullptr};
};

packStateType* packState();

// The asset lookup: "<current pack>/<path>/<fn>" when that is a regular file,
// else the default pack's "<path>/<fn>", unchecked (the caller's load reports
// a file that is in neither pack).
std::string packGetFile(const std::string& path, const std::string& fn);

// 1 when fileName exists and is a regular file; 0 otherwise, also when it
// cannot be examined.
int isFile(const std::string& fileName);

// Number of real levels of the current pack (0 without a current pack).
int getNumLevels();
