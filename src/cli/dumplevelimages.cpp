// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/dumplevelimages.h"

#include <cstdint>
#include <cstdio>

#include "core/board.h"
#include "core/cursor.h"
#include "gfx/draw.h"
#include "core/levels.h"
#include "io/pack.h"
#include "platform/safefile.h"
#include "gfx/sprite.h"

namespace {
// The 12 fixed bytes, two 16-bit sizes, the pixel depth and the descriptor make 18; the reserve
// adds 3 bytes per pixel.
constexpr int TGA_HEADER_SIZE = 18;

// Writes low byte first. Values above 65535 lose their high bits.
void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// One level, loaded, drawn and ready to be saved; everything it loaded is
// released when it goes, also on the way out of a failure.
struct shownLevel {
  // The destructor body runs before any member is destroyed. It clears pf.levelInfo, so pf never
  // points at the levelInfo held by li; li, declared last, is destroyed first.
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
  // The description is linked into the field only when both loads succeed; a null mkLevelInfo
  // result or a failed loadField returns 0.
  initCursor(&l.cur);
  l.li.reset(mkLevelInfo(file));
  if (!l.li || !loadField(&l.pf, file)) return 0;
  l.pf.levelInfo = l.li.get();
  return 1;
}

int loadGraphics(shownLevel& l) {
  // gfx is set before initDraw, so cleanUpDraw also runs when initDraw fails.
  l.gfx = true;
  if (!initDraw(l.li.get())) return 0;
  drawDisableCursor();
  return 1;
}

void drawBoard(shownLevel& l, SDL_Surface* screen) {
  // A board picture smaller than the screen must not leave the last level's
  // pixels around it.
  SDL_FillRect(screen, nullptr, 0);
  draw(&l.cur, &l.pf, screen);
}
}  // namespace

int tgaSave(SDL_Surface* screen, const std::string& fileName) {
  // Only 2-byte pixels are handled; anything else returns 0 before any locking.
  if (!screen || screen->format->BytesPerPixel != 2) {
    std::printf("tgaSave(); Only 16-bit pictures can be saved, not '%s'\n", fileName.c_str());
    return 0;
  }
  // A failed lock returns 0 with nothing written.
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) return 0;
  const SDL_PixelFormat* f = screen->format;
  const int w = screen->w, h = screen->h;

  std::string out;
  out.reserve(TGA_HEADER_SIZE + static_cast<size_t>(w) * h * 3);
  // Byte 2 set to 2 is the TGA code for an uncompressed true-colour image. 24 is the bits per
  // pixel, and descriptor 0x20 puts row 0 at the top, matching the surface's row order.
  const char head[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  out.append(head, sizeof head);
  put16(out, static_cast<unsigned>(w));
  put16(out, static_cast<unsigned>(h));
  out += static_cast<char>(24);
  out += static_cast<char>(0x20);

  // These format details are printed on every call.
  std::printf("Surf info:\n  Pitch: %i\n  BytesPrPixel: %i\n  BitsPrPixel: %i\n", screen->pitch,
              f->BytesPerPixel, f->BitsPerPixel);
  std::printf("Rmask: %i\nGmask %i\nBmask %i\nRshift: %i\nGshift %i\nBshift: %i\n",
              static_cast<int>(f->Rmask), static_cast<int>(f->Gmask), static_cast<int>(f->Bmask),
              f->Rshift, f->Gshift, f->Bshift);

  const uint8_t* rows = static_cast<const uint8_t*>(screen->pixels);
  for (int y = 0; y < h; ++y) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(rows + static_cast<size_t>(y) * screen->pitch);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      // Channels are written blue, green, red. Each is masked, shifted down, then shifted up to 8
      // bits: the shifts of 3, 2 and 3 fit a 5-6-5 layout, so a full 5-bit blue of 31 becomes 248
      // and a full 6-bit green of 63 becomes 252.
      out += static_cast<char>((((p & f->Bmask) >> f->Bshift) << 3) & 0xFF);
      out += static_cast<char>((((p & f->Gmask) >> f->Gshift) << 2) & 0xFF);
      out += static_cast<char>((((p & f->Rmask) >> f->Rshift) << 3) & 0xFF);
    }
  }
  // The surface is unlocked before the file is written, so it is not held locked during file
  // output.
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);

  if (!writeFileAtomic(fileName, out)) {
    std::printf("tgaSave(); Couldn't write '%s'\n", fileName.c_str());
    return 0;
  }
  std::printf("Saving: %s\n", fileName.c_str());
  return 1;
}

int thumblevelimage(SDL_Surface* screen, const std::string& lvlfile, const std::string& outimg) {
  packSet(0);
  std::printf("Thumbnailer.\nDoing: %s >> %s\n", lvlfile.c_str(), outimg.c_str());
  // Every return below destroys l, which releases the graphics and the board.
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
  // The result reflects the save only; the flip afterwards just shows the same picture.
  const int ok = tgaSave(screen, outimg);
  SDL_Flip(screen);
  return ok;
}

int dumplevelimages(SDL_Surface* screen, const std::string& packName, int dumpStartImage) {
  const std::string path = "packs/" + packName;
  packSetByPath(path);
  // The registry falls back to the default pack for a name it does not
  // know; a dump must not quietly write pictures into another pack.
  const packInfoType* cp = packState()->cp;
  // An exact path comparison catches both a missing pack and a fallback to another pack.
  if (!cp || cp->path != path) {
    std::printf("Dump: Error: No pack '%s'.\n", path.c_str());
    return 0;
  }
  // all drops to 0 when a save fails, and the loop goes on; a level that fails to load or draw
  // instead ends the dump at once with 0.
  int all = 1;
  const int n = getNumLevels();
  for (int i = 0; i < n; ++i) {
    const levelInfo_t* entry = levelInfo(i);
    // A missing entry ends the loop early, returning what all holds so far.
    if (!entry) break;
    const std::string file = entry->file;
    std::printf("Dumping level: %s\n", file.c_str());
    // A fresh shownLevel each pass releases one level's board and graphics before the next level
    // is loaded.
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
    // If the start image cannot be loaded, shown stays false and the board is drawn instead.
    if (dumpStartImage && l.li->startImg) {
      const std::string imgPath = packGetFile("themes", *l.li->startImg);
      if (SurfacePtr img = loadImg(imgPath)) {
        std::printf("Found image: '%s'\n", imgPath.c_str());
        SDL_FillRect(screen, nullptr, 0);
        SDL_Rect at{0, 0, 0, 0};
        SDL_BlitSurface(img.get(), nullptr, screen, &at);
        shown = true;
      }
    }
    if (!shown) drawBoard(l, screen);
    SDL_Flip(screen);
    // The picture is written beside the level file under the level's name plus ".tga".
    if (!tgaSave(screen, file + ".tga")) all = 0;
  }
  return all;
}
