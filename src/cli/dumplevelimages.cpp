// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/dumplevelimages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/board.h"
#include "core/cursor.h"
#include "gfx/draw.h"
#include "core/levels.h"
#include "io/pack.h"
#include "platform/display.h"
#include "platform/safefile.h"
#include "gfx/sprite.h"

namespace {
constexpr int TGA_HEADER_SIZE = 18;

void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// One level, loaded, drawn and ready to be saved; everything it loaded is
// released when it goes, also on the way out of a failure.
struct shownLevel {
  cursorType cur;
  playField pf;
  LevelInfoPtr li;
  bool gfx = false;
  ~shownLevel() {
    if (gfx) cleanUpDraw();
    pf.levelInfo = nullptr;
  }
};

// Reads description and board of file into l. 1 when both are there.
int loadBoard(shownLevel& l, const std::string& file) {
  initCursor(&l.cur);
  l.li.reset(mkLevelInfo(file));
  if (!l.li || !loadField(&l.pf, file)) return 0;
  l.pf.levelInfo = l.li.get();
  return 1;
}

int loadGraphics(shownLevel& l) {
  l.gfx = true;
  if (!initDraw(l.li.get())) return 0;
  drawDisableCursor();
  return 1;
}

// The path without links and "..", so that two spellings of one directory
// agree; "" when it does not exist.
std::string realPath(const std::string& p) {
  std::unique_ptr<char, decltype(&std::free)> r(realpath(p.c_str(), nullptr), &std::free);
  return r ? std::string(r.get()) : std::string();
}

std::string baseName(const std::string& p) {
  size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string dirName(const std::string& p) {
  size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

// The listed pack that name means: its directory name ("010_machines", also
// for a pack of the player's), its path as listed ("packs/010_machines") or
// any path to its directory. -1 when no listed pack is there.
int findPack(const std::string& name) {
  const std::string real = realPath(name);
  int i = 0;
  for (listItem* it = packState()->packs ? packState()->packs->next : nullptr; it; it = it->next, ++i) {
    const packInfoType* p = listData<packInfoType>(it);
    if (p->path == name || p->path == "packs/" + name || baseName(p->path) == name) return i;
    if (!real.empty() && realPath(p->path) == real) return i;
  }
  return -1;
}

// The listed pack a level file belongs to: the one whose directory holds
// the file's levels/ directory. -1 for a level outside every pack.
int packOfLevel(const std::string& lvlfile) {
  const std::string levelsDir = realPath(dirName(lvlfile));
  if (levelsDir.empty() || baseName(levelsDir) != "levels") return -1;
  return findPack(dirName(levelsDir));
}

std::string listedPacks() {
  std::string all;
  for (listItem* it = packState()->packs ? packState()->packs->next : nullptr; it; it = it->next)
    all += (all.empty() ? "" : ", ") + baseName(listData<packInfoType>(it)->path);
  return all;
}

void drawBoard(shownLevel& l, Surface* screen) {
  // A board picture smaller than the screen must not leave the last level's
  // pixels around it.
  fillRect(screen, nullptr, 0);
  draw(&l.cur, &l.pf, screen);
}
}  // namespace

int tgaSave(Surface* screen, const std::string& fileName) {
  if (!screen) {
    std::printf("tgaSave(); Nothing to save for '%s'\n", fileName.c_str());
    return 0;
  }
  const int w = screen->w, h = screen->h;

  std::string out;
  out.reserve(TGA_HEADER_SIZE + static_cast<size_t>(w) * h * 3);
  const char head[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  out.append(head, sizeof head);
  put16(out, static_cast<unsigned>(w));
  put16(out, static_cast<unsigned>(h));
  out += static_cast<char>(24);
  out += static_cast<char>(0x20);

  std::printf("Surf info:\n  Pitch: %i\n  BytesPrPixel: %i\n  BitsPrPixel: %i\n", screen->pitch, 2, 16);
  std::printf("Rmask: %i\nGmask %i\nBmask %i\nRshift: %i\nGshift %i\nBshift: %i\n", 0xF800, 0x07E0,
              0x001F, 11, 5, 0);

  const uint8_t* rows = static_cast<const uint8_t*>(screen->pixels);
  for (int y = 0; y < h; ++y) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(rows + static_cast<size_t>(y) * screen->pitch);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      out += static_cast<char>(((p & 0x1F) << 3) & 0xFF);
      out += static_cast<char>((((p >> 5) & 63) << 2) & 0xFF);
      out += static_cast<char>(((p >> 11) << 3) & 0xFF);
    }
  }

  if (!writeFileAtomic(fileName, out)) {
    std::printf("tgaSave(); Couldn't write '%s'\n", fileName.c_str());
    return 0;
  }
  std::printf("Saving: %s\n", fileName.c_str());
  return 1;
}

int thumblevelimage(Surface* screen, const std::string& lvlfile, const std::string& outimg) {
  // A level of a listed pack is drawn with that pack's theme; any other
  // level with the default pack's.
  const int pack = packOfLevel(lvlfile);
  packSet(pack < 0 ? 0 : pack);
  std::printf("Thumbnailer.\nDoing: %s >> %s\n", lvlfile.c_str(), outimg.c_str());
  shownLevel l;
  if (!loadBoard(l, lvlfile)) {
    std::printf("Error: Couldn't init board.\n");
    return 0;
  }
  if (!loadGraphics(l)) {
    std::printf("Error: Couldn't init graphics.\n");
    return 0;
  }
  drawBoard(l, screen);
  const int ok = tgaSave(screen, outimg);
  displayPresent(screen);
  return ok;
}

int dumplevelimages(Surface* screen, const std::string& packName, int dumpStartImage,
                    const std::string& outDir) {
  // The registry falls back to the default pack for a name it does not
  // know; a dump must not quietly draw another pack instead.
  const int pack = findPack(packName);
  if (pack < 0) {
    std::printf("Dump: Error: No pack '%s'. The packs: %s\n", packName.c_str(), listedPacks().c_str());
    return 0;
  }
  packSet(pack);
  int all = 1;
  const int n = getNumLevels();
  for (int i = 0; i < n; ++i) {
    const levelInfo_t* entry = levelInfo(i);
    if (!entry) break;
    const std::string file = entry->file;
    std::printf("Dumping level: %s\n", file.c_str());
    shownLevel l;
    if (!loadBoard(l, file)) {
      std::printf("Error: Couldn't init board.\n");
      return 0;
    }
    if (!loadGraphics(l)) {
      std::printf("Dump: Error: Couldn't init graphics.\n");
      return 0;
    }
    bool shown = false;
    if (dumpStartImage && l.li->startImg) {
      const std::string imgPath = packGetFile("themes", *l.li->startImg);
      if (SurfacePtr img = loadImg(imgPath)) {
        std::printf("Found image: '%s'\n", imgPath.c_str());
        fillRect(screen, nullptr, 0);
        SDL_Rect at{0, 0, 0, 0};
        blitSurface(img.get(), nullptr, screen, &at);
        shown = true;
      }
    }
    if (!shown) drawBoard(l, screen);
    displayPresent(screen);
    // Into the output directory, never beside the level: the pack may be
    // the installed game's.
    if (!tgaSave(screen, outDir + "/" + baseName(file) + ".tga")) all = 0;
  }
  return all;
}
