// SPDX-License-Identifier: GPL-3.0-or-later
// assetgen: writes every picture, font, sound and tune of the game.
//
//   assetgen [--src SOURCE_DIR] [--only fonts|theme|menu|levels|sounds|music|icons|packs]
//            [--shard I/N] OUT_DIR
//
// --shard makes only every N-th song and pack, starting with the I-th, so
// that several runs side by side make the slow families sooner.
// The output is a pure function of the source tree and the DejaVu fonts,
// so the committed files can be checked against a fresh run.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "assets.h"

int main(int argc, char** argv) {
  ag::Ctx c;
  c.src = ".";
  std::string only;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--src" && i + 1 < argc) c.src = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--shard" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d/%d", &c.shard, &c.shards) != 2 || c.shards < 1 || c.shard < 0 ||
          c.shard >= c.shards) {
        std::fprintf(stderr, "assetgen: --shard wants I/N with 0 <= I < N\n");
        return 2;
      }
    }
    else if (!a.empty() && a[0] != '-' && c.out.empty()) c.out = a;
    else {
      std::fprintf(stderr, "usage: assetgen [--src SOURCE_DIR] [--only PART] [--shard I/N] OUT_DIR\n");
      return 2;
    }
  }
  if (c.out.empty()) {
    std::fprintf(stderr, "usage: assetgen [--src SOURCE_DIR] [--only PART] [--shard I/N] OUT_DIR\n");
    return 2;
  }
  try {
    auto want = [&](const char* part) { return only.empty() || only == part; };
    if (want("fonts")) ag::makeFonts(c);
    ag::ThemeArt art = ag::makeTheme(c);
    if (want("menu")) {
      ag::makeMenuPictures(c, art);
      ag::makeBrickSymbols(c);
    }
    if (want("levels")) ag::makeLevelPreviews(c, ag::kPack, art.tiles, art.walls);
    if (want("sounds")) ag::makeSounds(c);
    if (want("music")) ag::makeMusic(c);
    int n = 0;
    if (want("packs"))
      for (ag::PackStyle st : {ag::PackStyle::Machines, ag::PackStyle::Portals}) {
        if (!c.mine(n++)) continue;
        ag::PackArt pa = ag::makePackTheme(c, st);
        ag::makeLevelPreviews(c, pa.dir, pa.tiles, pa.walls);
        ag::makePackSounds(c, st);
      }
    if (want("packs") && c.mine(n++)) {
      ag::PackArt pa = ag::makeJunctionTheme(c);
      ag::makeLevelPreviews(c, pa.dir, pa.tiles, pa.walls);
      ag::makeJunctionSounds(c);
    }
    if (want("packs") && c.mine(n++)) {
      ag::PackArt pa = ag::makeMastersTheme(c, art);
      ag::makeLevelPreviews(c, pa.dir, pa.tiles, pa.walls);
      ag::makeMastersSounds(c);
    }
    if (want("icons")) ag::makeAppIcons(c);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
