// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/draw.h"

#include "core/board.h"
#include "core/cursor.h"
#include "core/levels.h"
#include "core/list.h"
#include "core/rules.h"
#include "io/pack.h"
#include "gfx/contrast.h"
#include "gfx/particle.h"
#include "io/settings.h"
#include "gfx/pixel.h"
#include "core/teleport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// The one set of pictures and sprites for the whole module. initDraw fills it, cleanUpDraw empties
// it, and stealGfxPtr hands out its address.
boardGraphics_t graphics;
int lastShown = 0;  // the countdown number last burst; lives for the whole run
// What the pictures in graphics were loaded for (pack and theme names);
// empty when nothing complete is loaded.
std::string loadedTheme;
// Counts only full loads by initDraw. A level that reuses the loaded theme does not add to it.
int themeLoads = 0;

// Joins the pack path, the board and tile names and the cursor name with newlines. Two levels that
// agree on all four share one load. The font is not part of the key: drawPrefetchTheme always
// lists it.
std::string themeKey(const levelInfo_t* li) {
  const packInfoType* cp = packState()->cp;
  return (cp ? cp->path : std::string()) + '\n' + li->bgFile.value_or("") + '\n' +
         li->tileFile.value_or("") + '\n' + li->cursorName;
}

// Theme names come from level files, which anyone may write: a name whose
// file names would not fit is refused rather than cut.
bool nameFits(const std::string& name, const char* longestSuffix) {
  // For a tile name "abc" and the suffix "-expl9.png", 3 + 10 = 13 characters must not exceed
  // DRAW_MAXFILENAME.
  return name.size() + std::string(longestSuffix).size() <= static_cast<size_t>(DRAW_MAXFILENAME);
}

// Spawns particles cut from the sprite's own clip, with no gravity and no fade. Nothing is spawned
// when the sprite or its picture is absent.
void burstSprite(const spriteType* spr, int x, int y, int vel, int life, int lifeVar, int bounce) {
  if (!spr || !spr->img) return;
  psysSet_t ps;
  ps.x = x;
  ps.y = y;
  ps.vel = vel;
  ps.life = life;
  ps.lifeVar = lifeVar;
  ps.gravity = 0;
  ps.bounce = static_cast<uint8_t>(bounce);
  ps.fade = 0;
  ps.fadeColor = 0;
  ps.srcImg = spr->img;
  ps.srcRect = spr->clip;
  spawnParticleSystem(&ps);
}

// The high-contrast tiles of the ten kinds, made from this theme's strip;
// null when they could not be made.
SurfacePtr contrastImg;
SpritePtr contrastTiles[CONTRAST_KINDS];

// Types 1..DRAW_NUMTILES map to tiles[type-1], and anything else gives null. Kinds
// 1..CONTRAST_KINDS use the high-contrast tile instead, but only when the setting is on and that
// tile was made.
const spriteType* tileFor(int type) {
  if (type < 1 || type > DRAW_NUMTILES) return nullptr;
  if (type <= CONTRAST_KINDS && setting()->highContrast && contrastTiles[type - 1]) return contrastTiles[type - 1].get();
  return graphics.tiles[type - 1].get();
}

void drawVanishing(Surface* screen, brickType* b) {
  const spriteType* tile = tileFor(b->type);
  const int x = boardScreenX(b->pxx), y = boardScreenY(b->pxy);
  // The tile shows for the first half of the vanish, under the explosion.
  if (b->tl > VANISH_TICS / 2) drawSprite(screen, tile, x, y);
  // f rises from 0 (tl = VANISH_TICS) toward DRAW_EXPLFRAMES (tl = 0). The burst is spawned on
  // each draw at which f equals the middle frame.
  const int f = ((VANISH_TICS - b->tl) * DRAW_EXPLFRAMES) / VANISH_TICS;
  if (f == DRAW_EXPLFRAMES / 2) burstSprite(tile, x, y, 50, 750, 1000, 0);
  // A brick may sit on the list for a tic with no time left: no frame 16.
  if (f < 0 || f >= DRAW_EXPLFRAMES || b->type < 1 || b->type > DRAW_NUMKINDS) return;
  // Explosion frames are 30x30 over a 20x20 tile, so they are shifted up and left by 5 to centre
  // them.
  drawSprite(screen, graphics.expl[b->type - 1][f], x - 5, y - 5);
}

// The slot is overwritten even when the load fails, so an earlier picture in it is dropped.
bool loadInto(SurfacePtr& slot, const std::string& path) {
  slot = loadImg(path);
  return slot != nullptr;
}
}  // namespace

// Lists the same files initDraw will open, so they can be decoded ahead. Fonts and the level's
// start and stop pictures are always listed. The theme's own pictures are listed only when the
// theme differs from the one loaded.
void drawPrefetchTheme(const levelInfo_t* li) {
  if (!li) return;
  // The level's font (txtLoadGameCharSet) comes with its theme.
  std::vector<std::string> files = {packGetFile("themes/chars/", li->fontName + "0.png"),
                                    packGetFile("themes/chars/", li->fontName + "1.png")};
  if (loadedTheme.empty() || themeKey(li) != loadedTheme) {
    const std::string tile = li->tileFile.value_or("");
    for (const std::string& f : {li->bgFile.value_or("") + ".png", tile + ".png", tile + "-walls.png"})
      files.push_back(packGetFile("themes", f));
    for (int i = 0; i < DRAW_NUMKINDS; ++i)
      files.push_back(packGetFile("themes", tile + "-expl" + std::to_string(i) + ".png"));
    files.push_back(packGetFile("themes/cursors", li->cursorName));
    files.push_back(packGetFile(".", "countdown.png"));
    // Only until contrastSymbols has made its one attempt; after that nothing more is listed for
    // the symbols.
    if (const auto symbols = contrastSymbolsToLoad()) files.push_back(*symbols);
  }
  // The level's own pictures before and after it, where it has them.
  for (const auto& img : {li->startImg, li->stopImg})
    if (img) files.push_back(packGetFile("themes/", *img));
  picturePrefetch(files);
}

int initDraw(levelInfo_t* li) {
  // The cursor sprites are cut again here because drawDisableCursor may have reset them. The
  // teleport colour cycle also starts over.
  if (li && !loadedTheme.empty() && themeKey(li) == loadedTheme) {
    // The next level of the same theme finds its pictures loaded; only what
    // a level may have changed is set up again.
    boardGraphics_t& g = graphics;
    g.curSpr[0] = cutSprite(g.curImg.get(), 0, 0, 28, 28);
    g.curSpr[1] = cutSprite(g.curImg.get(), 28, 0, 28, 28);
    g.teleColorIndex = 0;
    return 1;
  }
  // Sprites of an earlier theme must never outlive their pictures.
  cleanUpDraw();
  if (!li) return 0;
  const std::string bg = li->bgFile.value_or("");
  const std::string tile = li->tileFile.value_or("");
  if (!nameFits(bg, ".png")) {
    std::printf("initDraw(); Board name too long (file names are limited to %i characters): '%s'\n",
                DRAW_MAXFILENAME, bg.c_str());
    return 0;
  }
  if (!nameFits(tile, "-expl9.png")) {
    std::printf("initDraw(); Tileset name too long (file names are limited to %i characters): '%s'\n",
                DRAW_MAXFILENAME, tile.c_str());
    return 0;
  }
  boardGraphics_t& g = graphics;

  // The board and tile pictures are required: a failure clears everything and returns 0.
  std::string path = packGetFile("themes", bg + ".png");
  if (!loadInto(g.boardImg, path)) {
    cleanUpDraw();
    std::printf("Couldn't load board file:'%s'\n", path.c_str());
    return 0;
  }

  path = packGetFile("themes", tile + ".png");
  if (!loadInto(g.tileImg, path)) {
    cleanUpDraw();
    std::printf("Couldn't load tile file:'%s'\n", path.c_str());
    return 0;
  }

  path = packGetFile("themes", tile + "-walls.png");
  if (!loadInto(g.wallImg, path)) std::printf("Optional GFX missing: '%s'\n", path.c_str());
  // The walls picture holds 20x20 cells, three per row; for n = 4 the cell is at (20, 20). Without
  // that picture, each of these walls uses the tile strip's cell at x = 300.
  for (int n = 0; n < DRAW_NUMWALLS - 1; ++n) {
    if (g.wallImg)
      g.walls[n] = cutSprite(g.wallImg.get(), 20 * (n % 3), 20 * (n / 3), 20, 20);
    else
      g.walls[n] = cutSprite(g.tileImg.get(), 300, 0, 20, 20);
  }
  // The last wall always comes from the tile strip, with or without the walls picture.
  g.walls[DRAW_NUMWALLS - 1] = cutSprite(g.tileImg.get(), 300, 0, 20, 20);

  for (int i = 0; i < DRAW_NUMKINDS; ++i) {
    path = packGetFile("themes", tile + "-expl" + std::to_string(i) + ".png");
    if (!loadInto(g.explImg[i], path)) {
      if (i == 0) std::printf("Couldn't open '%s'\n", path.c_str());
      if (i == 1) std::printf("Optional explosion images not found.\n");
    }
    // A kind without its own explosion strip borrows kind 0's. Only the first two failures are
    // printed.
    Surface* strip = g.explImg[i] ? g.explImg[i].get() : g.explImg[0].get();
    for (int j = 0; j < DRAW_EXPLFRAMES; ++j) g.expl[i][j] = cutSprite(strip, 30 * j, 0, 30, 30);
  }

  path = packGetFile("themes/cursors", li->cursorName);
  // If the theme's cursor is missing, the pack's root cursor.png is tried. Failing both clears
  // everything.
  if (!loadInto(g.curImg, path)) {
    std::printf("Warning: Couldn't find cursor '%s'\n", path.c_str());
    std::printf("Warning: Using deprecated PACKNAME/cursor.png instead\nPlease move to PACKNAME/themes/cursors/cursor.png");
    path = packGetFile(".", "cursor.png");
    if (!loadInto(g.curImg, path)) {
      std::printf("Error: Couldn't load cursor '%s'\n", path.c_str());
      cleanUpDraw();
      return 0;
    }
  }
  // Two 28x28 frames side by side: [0] is drawn with free hands and [1] while locked onto a brick
  // (see drawBoard).
  g.curSpr[0] = cutSprite(g.curImg.get(), 0, 0, 28, 28);
  g.curSpr[1] = cutSprite(g.curImg.get(), 28, 0, 28, 28);

  for (int k = 0; k < DRAW_NUMTILES; ++k) g.tiles[k] = cutSprite(g.tileImg.get(), 20 * k, 0, 20, 20);
  // Made whatever the setting, so the player may switch looks between levels.
  contrastImg = contrastMakeTiles(g.tileImg.get(), contrastSymbols());
  // Made for every load, whatever the setting; tileFor falls back to the theme tiles where a
  // contrast sprite is null.
  for (int k = 0; k < CONTRAST_KINDS; ++k) contrastTiles[k] = cutSprite(contrastImg.get(), 20 * k, 0, 20, 20);

  path = packGetFile(".", "countdown.png");
  if (!loadInto(g.countDownImg, path)) {
    // What is loaded stays: the editor goes on drawing with it.
    std::printf("Error(5): couldn't load '%s'\n", path.c_str());
    // loadedTheme is still empty from cleanUpDraw, so the next initDraw loads the whole theme
    // again.
    return 0;
  }
  // Countdown frames are stacked vertically, each 140x60 and 60 pixels apart.
  for (int k = 0; k < DRAW_NUMCOUNTDOWN; ++k) g.countDownSpr[k] = cutSprite(g.countDownImg.get(), 0, 60 * k, 140, 60);

  g.teleColorIndex = 0;
  // Shades of green, each 7 darker than the one before: entry 0 is 255 and entry 10 is 185.
  for (int i = 0; i < DRAW_TELECOLORS; ++i)
    g.teleColorTable[i] = static_cast<uint16_t>(mapRGB(0, static_cast<Uint8>(255 - 7 * i), 0));
  // The key is set only after every required picture has loaded, so a reuse at the top of initDraw
  // finds a complete set.
  loadedTheme = themeKey(li);
  ++themeLoads;
  return 1;
}

int drawThemeLoads() { return themeLoads; }

void cleanUpDraw() {
  boardGraphics_t& g = graphics;
  // The key is cleared first, so a partly emptied set can never be taken for a loaded theme.
  loadedTheme.clear();
  // Sprites first: they point into the pictures.
  for (SpritePtr& s : g.curSpr) s.reset();
  for (SpritePtr& s : g.tiles) s.reset();
  for (auto& kind : g.expl)
    for (SpritePtr& s : kind) s.reset();
  for (SpritePtr& s : g.walls) s.reset();
  for (SpritePtr& s : g.countDownSpr) s.reset();
  for (SpritePtr& s : contrastTiles) s.reset();
  contrastImg.reset();
  g.boardImg.reset();
  g.tileImg.reset();
  g.curImg.reset();
  g.wallImg.reset();
  for (SurfacePtr& s : g.explImg) s.reset();
  g.countDownImg.reset();
}

void draw(cursorType* cur, playField* pf, Surface* screen) {
  if (cur) updateCursor(cur);
  drawBoard(cur, pf, screen);
}

void drawBoard(const cursorType* cur, const playField* pf, Surface* screen) {
  boardGraphics_t& g = graphics;
  if (g.boardImg) {
    SDL_Rect dst{0, 0, 0, 0};
    blitSurface(g.boardImg.get(), nullptr, screen, &dst);
  }

  if (pf) {
    for (int y = 0; y < BOARD_SIZE; ++y) {
      for (int x = 0; x < BOARD_SIZE; ++x) {
        brickType* b = pf->board[x][y];
        // The blocker and RESERVED cells are not drawn. A wall's index is range-checked before it
        // picks a wall sprite.
        if (!b || b == pf->blocker || b->type == RESERVED) continue;
        if (b->type == STDWALL) {
          if (b->wall >= 0 && b->wall < DRAW_NUMWALLS)
            drawSprite(screen, g.walls[b->wall], boardScreenX(b->pxx), boardScreenY(b->pxy));
        } else {
          drawSprite(screen, tileFor(b->type), boardScreenX(b->pxx), boardScreenY(b->pxy));
        }
      }
    }
    // Moving and vanishing bricks are drawn after the grid, so they show on top of the bricks at
    // rest.
    if (pf->movingList)
      for (listItem* it = pf->movingList->next; it; it = it->next) {
        brickType* b = listData<brickType>(it);
        drawSprite(screen, tileFor(b->type), boardScreenX(b->pxx), boardScreenY(b->pxy));
      }
    if (pf->removeList)
      for (listItem* it = pf->removeList->next; it; it = it->next) drawVanishing(screen, listData<brickType>(it));
    // Every teleport gets a marker at its source cell. The path is animated only while the cursor
    // stands on that source.
    if (pf->levelInfo && pf->levelInfo->teleList)
      for (listItem* it = pf->levelInfo->teleList->next; it; it = it->next) {
        telePort_t* tp = listData<telePort_t>(it);
        if (!onBoard(tp->sx, tp->sy)) continue;
        drawSprite(screen, g.tiles[DRAW_TELEMARKER], boardScreenX(cellPx(tp->sx)), boardScreenY(cellPy(tp->sy)));
        if (cur && cur->x == tp->sx && cur->y == tp->sy) drawTelePath(screen, tp, 1);
      }
  }

  // Particles are drawn over the bricks and under the cursor.
  runParticles(screen);

  if (!cur) return;
  const int cx = boardScreenX(cur->px), cy = boardScreenY(cur->py);
  drawSprite(screen, g.curSpr[cur->lock ? 1 : 0], cx, cy);
  // While the cursor moves, each draw leaves a short burst of its free-hand frame behind it.
  if (g.curSpr[0] && cur->moving) burstSprite(g.curSpr[0].get(), cx, cy, 50, 100, 100, 0);
}

void drawShowCountDown(Surface* screen, int i) {
  if (i < 0 || i >= DRAW_NUMCOUNTDOWN) return;
  const spriteType* spr = graphics.countDownSpr[i].get();
  drawSprite(screen, spr, 90, 90);
  // A burst comes only when the index differs from the last one burst. lastShown outlives levels,
  // so a countdown starting on the index last burst gets no burst for it.
  if (i != lastShown) {
    burstSprite(spr, 90, 90, 20, 1000, 1300, 1);
    lastShown = i;
  }
}

void drawBrick(Surface* screen, int brickNum, int x, int y) { drawSprite(screen, tileFor(brickNum), x, y); }

void drawPath(Surface* screen, int sx, int sy, int dx, int dy, int animate) {
  boardGraphics_t& g = graphics;
  if (animate) {
    // Steps 0, 2, …, 32 and then wraps: 32 + 2 = 34 goes back to 0.
    g.teleColorIndex += 2;
    if (g.teleColorIndex > 32) g.teleColorIndex = 0;
  }
  // Unchecked pixel writes below: only paths between board cells are drawn.
  if (!onBoard(sx, sy) || !onBoard(dx, dy)) return;
  int x = boardScreenX(cellPx(sx)) + 10, y = boardScreenY(cellPy(sy)) + 10;
  const int tx = boardScreenX(cellPx(dx)) + 10, ty = boardScreenY(cellPy(dy)) + 10;
  int index = g.teleColorIndex;
  // Moves diagonally until one axis is matched, then straight. From (0,0) to (3,1) it plots (1,1),
  // (2,1) and (3,1), never the start pixel.
  for (int step = 0; x != tx || y != ty; ++step) {
    if (x != tx) x += x < tx ? 1 : -1;
    if (y != ty) y += y < ty ? 1 : -1;
    if (animate) {
      // Each pixel takes the colour one entry before the last, wrapping to the table's end. As
      // teleColorIndex advances per draw, the shades appear to run along the path.
      if (--index < 0) index = DRAW_TELECOLORS - 1;
      plotPixelu(screen, x, y, g.teleColorTable[index]);
    } else if (step % 3 == 0) {
      plotPixelu(screen, x, y, g.teleColorTable[0]);
    }
  }
}

void drawTelePath(Surface* screen, telePort_t* tp, int animate) {
  if (tp) drawPath(screen, tp->sx, tp->sy, tp->dx, tp->dy, animate);
}

void drawAllTelePaths(Surface* screen, listItem* l) {
  if (!l) return;
  for (listItem* it = l->next; it; it = it->next) drawTelePath(screen, listData<telePort_t>(it), 0);
}

// The cursor stays hidden until the next initDraw cuts its sprites again. drawBoard checks
// curSpr[0] before the trail burst.
void drawDisableCursor() {
  graphics.curSpr[0].reset();
  graphics.curSpr[1].reset();
}

// The address stays the same for the whole run, but what it points to changes with initDraw and
// cleanUpDraw.
boardGraphics_t* stealGfxPtr() { return &graphics; }
