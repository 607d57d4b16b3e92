// The generators of each family of files, run in order by main.
#pragma once
#include <string>

#include "canvas.h"

namespace ag {

struct Ctx {
  std::string src;  // source tree: hand-written level files are read from it
  std::string out;  // where the generated files go
  std::string path(const std::string& rel) const { return out + "/" + rel; }
  std::string srcPath(const std::string& rel) const { return src + "/" + rel; }
};

extern const char* const kPack;  // "packs/000_tavrick"

// Pictures of the default theme that other pictures are built from.
struct ThemeArt {
  Image tiles;   // 360 x 20, 18 tiles
  Image walls;   // 60 x 100, 15 shapes
  Image board;   // 320 x 240
};

void makeFonts(const Ctx& c);
ThemeArt makeTheme(const Ctx& c);
void makeMenuPictures(const Ctx& c, const ThemeArt& art);
void makeLevelPreviews(const Ctx& c, const ThemeArt& art);
void makeSounds(const Ctx& c);
void makeMusic(const Ctx& c);
void makeAppIcons(const Ctx& c);

// Shared looks.
struct FontStyle;
FontStyle menuSmallFont();
FontStyle menuLargeFont();
FontStyle titleFont(int size);
FontStyle bodyFont(int size);

}  // namespace ag
