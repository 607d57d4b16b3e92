// SPDX-License-Identifier: GPL-3.0-or-later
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
  int shard = 0, shards = 1;  // this run makes the songs and packs i with i % shards == shard
  bool mine(int i) const { return i % shards == shard; }
};

extern const char* const kPack;  // "packs/000_tavrick"

// Pictures of the default theme that other pictures are built from.
struct ThemeArt {
  Image tiles;   // 360 x 20, 18 tiles
  Image walls;   // 60 x 100, 15 shapes
  Image board;   // 320 x 240
};

// The two themed packs. Each has its own pictures, sounds and songs; its
// fonts and the never-played click come from the default pack on purpose.
enum class PackStyle { Machines, Portals };
extern const char* const kMachinesPack;  // "packs/010_machines"
extern const char* const kPortalsPack;   // "packs/020_portals"
struct PackArt {
  std::string dir;
  Image tiles;
  Image walls;
  Image board;  // as written
};

// The junctions pack (movers meet gates) has a look of its own, drawn apart
// from the two above; its sounds and songs stand beside theirs.
extern const char* const kJunctionsPack;  // "packs/030_junctions"
PackArt makeJunctionTheme(const Ctx& c);
void makeJunctionSounds(const Ctx& c);

void makeFonts(const Ctx& c);
ThemeArt makeTheme(const Ctx& c);
void makeMenuPictures(const Ctx& c, const ThemeArt& art);
void makeBrickSymbols(const Ctx& c);
// Previews of every level of the pack in packDir, drawn with its tiles.
void makeLevelPreviews(const Ctx& c, const std::string& packDir, const Image& tiles, const Image& walls);
PackArt makePackTheme(const Ctx& c, PackStyle st);
void makePackSounds(const Ctx& c, PackStyle st);
void makeSounds(const Ctx& c);
void makeMusic(const Ctx& c);
void makeAppIcons(const Ctx& c);

// The Masters pack, the optional hard levels: the default theme's bricks
// on a board of its own, with sounds and songs of its own.
extern const char* const kMastersPack;  // "packs/040_masters"
PackArt makeMastersTheme(const Ctx& c, const ThemeArt& theme);
void makeMastersSounds(const Ctx& c);

// Shared looks.
struct FontStyle;
FontStyle menuSmallFont();
FontStyle menuLargeFont();
FontStyle titleFont(int size);
FontStyle bodyFont(int size);

}  // namespace ag
