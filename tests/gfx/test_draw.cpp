// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/board.h"
#include "core/cursor.h"
#include "gfx/draw.h"
#include "support/board_text.h"
#include "support/gfx_fixture.h"
#include "core/levels.h"
#include "core/list.h"
#include "gfx/particle.h"
#include "io/settings.h"
#include "core/teleport.h"
#include "platform/ticks.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace gfxtest;

namespace {
// Fixture theme colours: each picture part has its own, so a screen pixel
// tells what was drawn there.
uint16_t tileColor(int k) { return static_cast<uint16_t>(0xC000 | (k << 6) | 1); }
// Each of the fifteen wall shapes gets its own colour. The low bits 2 tell it from a tile (1) and
// an explosion frame (3).
uint16_t wallColor(int n) { return static_cast<uint16_t>(0x4000 | (n << 6) | 2); }
// Bit 11 holds the strip and bits 6 and up hold the frame, so every one of the 16 frames of each
// strip can be told apart.
uint16_t explColor(int kindStrip, int j) { return static_cast<uint16_t>(0x2000 | (kindStrip << 11) | (j << 6) | 3); }
// A colour for each of the four countdown pictures, so the pixel shows which number was drawn.
uint16_t countColor(int k) { return static_cast<uint16_t>(0x0010 | (k << 12) | (k << 6)); }
// The board picture's colour in its top five rows. Further down, the rows change with y/8, so a
// picture drawn at the wrong place shows.
constexpr uint16_t BG = 0x2104;
// The free and the holding cursor frames are filled with these.
constexpr uint16_t CUR_FREE = 0xFFFF;
constexpr uint16_t CUR_HOLD = 0xF800;
constexpr uint16_t BORDER = 0x0841;

// Which of the optional pictures writeTheme writes, and the names the board and tile pictures are
// saved under.
struct Theme {
  bool walls = true;
  int explStrips = 2;  // expl0 .. expl(n-1)
  bool cursor = true;
  bool packCursor = false;  // the old place: cursor.png in the pack directory
  bool countdown = true;
  std::string board = "board";
  std::string tiles = "tiles";
};

// Writes a complete theme into packs/000_tavrick inside the given directory. Each part is drawn in
// its own fixture colour, and CYAN is used for every part meant to stay transparent.
void writeTheme(const TempDir& dir, const Theme& t) {
  const std::string pack = "packs/000_tavrick/";
  dir.mkdirs(pack + "themes/cursors");
  SurfacePtr bg = makeSurface(320, 240);
  for (int y = 0; y < 240; ++y) fill(bg.get(), 0, y, 320, 1, y < 5 ? BG : static_cast<uint16_t>(BG + (y / 8)));
  fill(bg.get(), 0, 0, 320, 5, BG);
  // The black square covers the 11 by 11 cells, which start at screen (90, 10), plus a 2-pixel
  // margin.
  fill(bg.get(), 88, 8, 224, 224, 0x0000);
  ASSERT_TRUE(savePng(bg.get(), dir / (pack + "themes/" + t.board + ".png")));

  // Eighteen 20-pixel tiles side by side, each with a 1-pixel border; tile k is the picture for
  // brick number k+1.
  SurfacePtr strip = makeSurface(360, 20);
  for (int k = 0; k < 18; ++k) {
    fill(strip.get(), 20 * k, 0, 20, 20, BORDER);
    fill(strip.get(), 20 * k + 1, 1, 18, 18, tileColor(k));
  }
  ASSERT_TRUE(savePng(strip.get(), dir / (pack + "themes/" + t.tiles + ".png")));

  if (t.walls) {
    SurfacePtr w = makeSurface(60, 100);
    // Fifteen wall shapes on a 3 by 5 grid of 20-pixel cells, shape n at column n%3 and row n/3.
    for (int n = 0; n < 15; ++n) fill(w.get(), 20 * (n % 3), 20 * (n / 3), 20, 20, wallColor(n));
    ASSERT_TRUE(savePng(w.get(), dir / (pack + "themes/" + t.tiles + "-walls.png")));
  }
  for (int i = 0; i < t.explStrips; ++i) {
    SurfacePtr e = makeSurface(480, 30);
    fill(e.get(), 0, 0, 480, 30, CYAN);
    // Sixteen 30-pixel frames per strip, each marked only in its top-left 3 by 3 corner; the rest
    // stays CYAN.
    for (int j = 0; j < 16; ++j) fill(e.get(), 30 * j, 0, 3, 3, explColor(i, j));
    ASSERT_TRUE(savePng(e.get(), dir / (pack + "themes/" + t.tiles + "-expl" + std::to_string(i) + ".png")));
  }
  // Two 28-pixel cursor pictures, free then holding. The 16-pixel CYAN holes leave each a 6-pixel
  // frame.
  SurfacePtr c = makeSurface(56, 28);
  fill(c.get(), 0, 0, 28, 28, CUR_FREE);
  fill(c.get(), 28, 0, 28, 28, CUR_HOLD);
  fill(c.get(), 6, 6, 16, 16, CYAN);  // a 6-pixel frame overlapping the tile by 2
  fill(c.get(), 34, 6, 16, 16, CYAN);
  if (t.cursor) {
    ASSERT_TRUE(savePng(c.get(), dir / (pack + "themes/cursors/cursor.png")));
  }
  if (t.packCursor) {
    ASSERT_TRUE(savePng(c.get(), dir / (pack + "cursor.png")));
  }
  if (t.countdown) {
    // Four 140 by 60 pictures stacked, one for each countdown number from 0 to 3.
    SurfacePtr cd = makeSurface(140, 240);
    for (int k = 0; k < 4; ++k) fill(cd.get(), 0, 60 * k, 140, 60, countColor(k));
    fill(cd.get(), 60, 20, 20, 20, CYAN);  // each picture has a transparent hole
    fill(cd.get(), 60, 80, 20, 20, CYAN);
    fill(cd.get(), 60, 140, 20, 20, CYAN);
    fill(cd.get(), 60, 200, 20, 20, CYAN);
    ASSERT_TRUE(savePng(cd.get(), dir / (pack + "countdown.png")));
  }
}

// A field built the way the level loader leaves one.
struct Field {
  // The names match Theme's defaults, so a theme written with defaults loads for this field.
  levelInfo_t info;
  playField pf;
  Field() {
    info.bgFile = "board";
    info.tileFile = "tiles";
    pf.levelInfo = &info;
    // Cells set to this shared brick are taken but drawn as nothing.
    pf.blocker = mkBrick(RESERVED, 0, 0);
    pf.movingList = initList();
    pf.removeList = initList();
  }
  // Puts a new brick of the type on the board cell and returns it for later checks.
  brickType* put(int type, int x, int y) { return pf.board[x][y] = mkBrick(type, x, y); }
};

class Draw : public testing::Test {
 protected:
  TempDir dir;
  SurfacePtr scr;
  Field f;
  cursorType cur;
  // Particles are switched on and cleared, and the frame length is set, before each test draws
  // onto a blank 320 by 240 surface.
  void SetUp() override {
    ASSERT_NE(screen(), nullptr);
    setting()->particles = 1;
    initParticles(screen());
    clearParticles();
    frameLength(20);
    scr = makeSurface(320, 240);
    clear(scr.get());
  }
  // Frees the loaded pictures and particles so that the next test starts with no theme loaded.
  void TearDown() override {
    cleanUpDraw();
    clearParticles();
  }
  // Loads the theme from the scratch pack; returns initDraw's result and
  // what it printed.
  int load(const Theme& t, std::string* out = nullptr) {
    // The theme is written into the scratch directory, which is then made current, because
    // initDraw opens its pictures by the relative packs/ paths its messages show.
    writeTheme(dir, t);
    ChangeDir cd(dir.path);
    testing::internal::CaptureStdout();
    int r = initDraw(&f.info);
    std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return r;
  }
  // A cursor at rest on cell (x, y).
  void restCursor(int x, int y) {
    // The cursor picture is 28 pixels and a cell 20, so it sits 4 pixels up and left of the cell.
    // Its target equals its cell, so it is not moving.
    cur = cursorType{};
    cur.x = cur.dx = x;
    cur.y = cur.dy = y;
    cur.px = cellPx(x) - 4;
    cur.py = cellPy(y) - 4;
  }
  int systems() { return listSize(particleSystems()); }
};
}  // namespace

// A brick of kind k is drawn with tileColor(k-1) at screen x = 90 + 20 times its column and y = 10
// + 20 times its row.
TEST_F(Draw, FixtureLevelFrame) {
  ASSERT_EQ(load(Theme{}), 1);
  f.put(3, 2, 4);
  brickType* walls[] = {f.put(STDWALL, 5, 5), f.put(STDWALL, 6, 5), f.put(STDWALL, 5, 6), f.put(STDWALL, 9, 9)};
  boardSetWalls(&f.pf);
  f.put(GLUE, 8, 0);
  f.pf.board[0][0] = f.pf.blocker;  // reserved: nothing drawn
  // A brick between cells: it is drawn at its pixel position, 7 pixels right of column 4, while
  // its cell holds the blocker.
  brickType* mover = mkBrick(1, 4, 8);
  mover->pxx += 7;
  listAddData(f.pf.movingList, mover);
  f.pf.board[4][8] = f.pf.blocker;
  teleAddToList(f.info.teleList, 7, 2, 1, 8);
  restCursor(7, 2);
  draw(&cur, &f.pf, scr.get());

  EXPECT_EQ(at(scr.get(), 2, 2), BG);
  EXPECT_EQ(at(scr.get(), 100, 20), 0x0000);  // cell (0, 0): reserved
  EXPECT_EQ(at(scr.get(), 140, 100), tileColor(2));  // the brick of kind 3 in cell (2, 4)
  EXPECT_EQ(at(scr.get(), 260, 20), tileColor(GLUE - 1));
  EXPECT_EQ(at(scr.get(), 90 + 80 + 7 + 10, 180), tileColor(0));  // moving brick at its pixels
  for (brickType* w : walls) {
    // Shape 15 is always the plain wall tile of the strip.
    uint16_t want = w->wall == 15 ? tileColor(15) : wallColor(w->wall);
    EXPECT_EQ(at(scr.get(), boardScreenX(w->pxx) + 10, boardScreenY(w->pxy) + 10), want) << w->sx << "," << w->sy;
  }
  EXPECT_NE(walls[0]->wall, walls[3]->wall);  // a corner and a lone wall differ
  // The teleport marker at the source cell, under the cursor's frame.
  EXPECT_EQ(at(scr.get(), 90 + 140 + 5, 10 + 40 + 5), tileColor(17));
  // Pixel (231, 51) lies in the cursor's 6-pixel frame, which starts at 226 for column 7, so it is
  // drawn over the marker.
  EXPECT_EQ(at(scr.get(), 90 + 140 + 1, 10 + 40 + 1), CUR_FREE);
  EXPECT_EQ(at(scr.get(), boardScreenX(cur.px), boardScreenY(cur.py)), CUR_FREE);
  // The cursor stands on the source: the path is drawn, animated, from the
  // source's centre toward (1, 8); its first pixel is one step down-left.
  EXPECT_EQ(at(scr.get(), 239, 61), stealGfxPtr()->teleColorTable[1]);
  // A resting cursor starts no trail, so no particle system is made.
  EXPECT_EQ(cur.moving, 0);
  EXPECT_EQ(systems(), 0);

  // Holding a brick shows the other cursor; away from the source no path.
  restCursor(2, 4);
  // With lock set, the holding picture is drawn. On cell (2, 4) the cursor is off the teleport, so
  // the path pixel shows the marker tile instead.
  cur.lock = 1;
  clear(scr.get());
  draw(&cur, &f.pf, scr.get());
  EXPECT_EQ(at(scr.get(), boardScreenX(cur.px), boardScreenY(cur.py)), CUR_HOLD);
  EXPECT_EQ(at(scr.get(), 239, 61), tileColor(17));
}

// Draws an 11 by 11 level from text rows and saves the screen as a PNG. Characters that codeOf
// gives no brick for, or gives a negative code, leave their cell empty.
TEST_F(Draw, PictureOfTheFixtureLevel) {
  ASSERT_EQ(load(Theme{}), 1);
  const char* rows[11] = {
      "#.........#", "#...1.2...#", "#..###....#", "#.......3.#", "#.2....G..#", "#..>..<...#",
      "###.....###", "#....1....#", "#...H.3...#", "#.V.......#", "###########"};
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      char c = rows[y][x];
      int t = std::max(0, boardtext::codeOf(c));
      if (t) f.put(t, x, y);
    }
  boardSetWalls(&f.pf);
  teleAddToList(f.info.teleList, 1, 1, 8, 7);
  restCursor(1, 1);
  draw(&cur, &f.pf, scr.get());
  EXPECT_EQ(at(scr.get(), 90 + 20 * 4 + 10, 10 + 20 + 10), tileColor(0));
  std::string png = dir / "fixture-level.png";
  ASSERT_TRUE(savePng(scr.get(), png));
  // A file of more than 100 bytes shows that a picture was written.
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  // To look at the picture: TAVRICK_KEEP_PNG=/some/dir
  if (const char* keep = std::getenv("TAVRICK_KEEP_PNG"))
    std::filesystem::copy_file(png, std::string(keep) + "/fixture-level.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(Draw, VanishingBrickFrames) {
  std::string out;
  ASSERT_EQ(load(Theme{}, &out), 1);
  // Each case gives a vanishing brick's tl, whether its tile is still drawn, which explosion frame
  // shows (-1 for none), and whether a particle burst starts that frame.
  struct Case { int type, tl; bool tile; int frame; bool burst; } cases[] = {
      {1, 25, true, 0, false},   {1, 13, true, 7, false},  {1, 12, false, 8, true},
      {1, 11, false, 8, true},   {1, 10, false, 9, false}, {1, 1, false, 15, false},
      {1, 0, false, -1, false},  {2, 25, true, 0, false},  {7, 12, false, 8, true},
  };
  for (const Case& c : cases) {
    Field field;
    brickType* b = mkBrick(c.type, 3, 3);
    b->tl = c.tl;
    listAddData(field.pf.removeList, b);
    field.pf.board[3][3] = field.pf.blocker;
    clearParticles();
    clear(scr.get());
    // No cursor is passed, so only the board and the vanishing brick are drawn.
    draw(nullptr, &field.pf, scr.get());
    // A burst is drawn in the frame it starts, each particle still on its
    // pixel: the tile's colours then come from the particles.
    EXPECT_EQ(at(scr.get(), boardScreenX(b->pxx) + 10, boardScreenY(b->pxy) + 10), c.tile || c.burst ? tileColor(c.type - 1) : 0x0000) << c.tl;
    // Kind 2 has its own explosion strip; every other kind borrows strip 0.
    int strip = c.type == 2 ? 1 : 0;
    // The frame is 30 pixels over a 20-pixel cell, so its marked corner lies 5 pixels up and left
    // of the cell.
    EXPECT_EQ(at(scr.get(), boardScreenX(b->pxx) - 5, boardScreenY(b->pxy) - 5), c.frame >= 0 ? explColor(strip, c.frame) : 0x0000) << c.tl;
    EXPECT_EQ(systems(), c.burst ? 1 : 0) << c.tl;
    if (c.burst) {
      // 400 particles, 20 times 20.
      EXPECT_EQ(listGet<pSystem_t>(particleSystems(), 0)->particles.size(), 400u);
    }
  }
}

// Without a walls picture and with only strip 0, the theme still loads. The missing walls are
// named once, the missing explosions are reported once, and nothing says it could not be opened.
TEST_F(Draw, MissingOptionalPictures) {
  Theme t;
  t.walls = false;
  t.explStrips = 1;
  std::string out;
  ASSERT_EQ(load(t, &out), 1);
  EXPECT_NE(out.find("Optional GFX missing: 'packs/000_tavrick/themes/tiles-walls.png'\n"), std::string::npos) << out;
  size_t once = out.find("Optional explosion images not found.\n");
  EXPECT_NE(once, std::string::npos);
  EXPECT_EQ(out.find("Optional explosion images", once + 1), std::string::npos);
  EXPECT_EQ(out.find("Couldn't open"), std::string::npos);
  // Every wall shape is the plain wall tile.
  brickType* w[] = {f.put(STDWALL, 0, 0), f.put(STDWALL, 1, 0), f.put(STDWALL, 0, 1), f.put(STDWALL, 5, 5)};
  boardSetWalls(&f.pf);
  draw(nullptr, &f.pf, scr.get());
  // Every wall shape then falls back to the strip's plain wall tile.
  for (brickType* b : w) EXPECT_EQ(at(scr.get(), boardScreenX(b->pxx) + 10, boardScreenY(b->pxy) + 10), tileColor(15));
}

// With no strip 0 the theme still loads. A vanishing brick at tl 20 shows its tile and no
// explosion frame.
TEST_F(Draw, NoExplosionsAtAll) {
  Theme t;
  t.explStrips = 0;
  std::string out;
  ASSERT_EQ(load(t, &out), 1);
  EXPECT_NE(out.find("Couldn't open 'packs/000_tavrick/themes/tiles-expl0.png'\n"), std::string::npos) << out;
  brickType* b = mkBrick(4, 2, 2);
  b->tl = 20;
  listAddData(f.pf.removeList, b);
  draw(nullptr, &f.pf, scr.get());
  EXPECT_EQ(at(scr.get(), boardScreenX(b->pxx) - 5, boardScreenY(b->pxy) - 5), 0x0000);
  EXPECT_EQ(at(scr.get(), boardScreenX(b->pxx) + 5, boardScreenY(b->pxy) + 5), tileColor(3));
}

// Each case writes its own theme into a fresh directory and checks the result, the message, and
// whether the tile and board pictures remain loaded.
TEST_F(Draw, FailedSetUps) {
  struct Case {
    const char* what;
    Theme theme;
    int result;
    std::string message;
    bool keepsTiles;
  };
  Theme noBoard;
  noBoard.board = "other";
  Theme noTiles;
  noTiles.tiles = "other";
  Theme oldCursor;
  oldCursor.cursor = false;
  oldCursor.packCursor = true;
  Theme noCursor;
  noCursor.cursor = false;
  Theme noCountdown;
  noCountdown.countdown = false;
  const std::string deprecated =
      "Warning: Couldn't find cursor 'packs/000_tavrick/themes/cursors/cursor.png'\n"
      "Warning: Using deprecated PACKNAME/cursor.png instead\nPlease move to PACKNAME/themes/cursors/cursor.png";
  // An old cursor place is accepted with a warning. A missing cursor or countdown fails, and a
  // missing countdown fails while keeping the pictures loaded before it.
  Case cases[] = {
      {"board", noBoard, 0, "Couldn't load board file:'packs/000_tavrick/themes/board.png'\n", false},
      {"tiles", noTiles, 0, "Couldn't load tile file:'packs/000_tavrick/themes/tiles.png'\n", false},
      {"old cursor", oldCursor, 1, deprecated, true},
      {"no cursor", noCursor, 0, deprecated + "Error: Couldn't load cursor 'packs/000_tavrick/./cursor.png'\n", false},
      {"countdown", noCountdown, 0, "Error(5): couldn't load 'packs/000_tavrick/./countdown.png'\n", true},
  };
  for (const Case& c : cases) {
    TempDir own;
    writeTheme(own, c.theme);
    ChangeDir cd(own.path);
    testing::internal::CaptureStdout();
    int r = initDraw(&f.info);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(stealGfxPtr()->tiles[0] != nullptr, c.keepsTiles) << c.what;
    EXPECT_EQ(stealGfxPtr()->boardImg != nullptr, c.keepsTiles) << c.what;
    cleanUpDraw();
  }
}

TEST_F(Draw, OverlongThemeNamesAreRefused) {
  // The longest accepted names are 59 characters for the board and 53 for the tiles; one more on
  // either is refused.
  struct Case { size_t boardLen, tilesLen; int result; } cases[] = {
      {59, 53, 1}, {60, 53, 0}, {59, 54, 0}, {200, 5, 0}, {5, 300, 0}};
  for (const Case& c : cases) {
    TempDir own;
    Theme t;
    t.board = std::string(c.boardLen, 'b');
    t.tiles = std::string(c.tilesLen, 't');
    f.info.bgFile = t.board;
    f.info.tileFile = t.tiles;
    bool shortEnough = c.boardLen <= 59 && c.tilesLen <= 53;
    // Overlong names get the default theme written instead, so a refusal can only come from the
    // length check.
    if (shortEnough) writeTheme(own, t);  // the file system takes the short ones only
    else writeTheme(own, Theme{});
    ChangeDir cd(own.path);
    testing::internal::CaptureStdout();
    int r = initDraw(&f.info);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, c.result) << c.boardLen << "/" << c.tilesLen;
    // A refused name leaves no board picture loaded.
    if (!c.result) {
      EXPECT_NE(out.find("too long (file names are limited to 63 characters)"), std::string::npos) << out;
      EXPECT_EQ(stealGfxPtr()->boardImg, nullptr);
    }
    cleanUpDraw();
  }
}

TEST_F(Draw, TeleportPathFromCellToCell) {
  ASSERT_EQ(load(Theme{}), 1);
  boardGraphics_t* g = stealGfxPtr();
  // Thirty-two shades of green, from 255 down by 7 each.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(g->teleColorTable[i], rgb(0, 255 - 7 * i, 0)) << i;
  // (100, 20) to (160, 40): 20 diagonal steps, then 40 straight ones.
  auto stepPixel = [](int s) { return std::pair{101 + s, s < 20 ? 21 + s : 40}; };

  // The still path from cell (0, 0) to (3, 1) dots every third step in colour 0, which makes 20
  // dots over 60 steps, and leaves its start pixel blank.
  drawPath(scr.get(), 0, 0, 3, 1, 0);
  int dots = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) dots += at(scr.get(), x, y) != 0;
  EXPECT_EQ(dots, 20);
  for (int s = 0; s < 60; s += 3) {
    auto [x, y] = stepPixel(s);
    EXPECT_EQ(at(scr.get(), x, y), g->teleColorTable[0]) << s;
  }
  EXPECT_EQ(at(scr.get(), 100, 20), 0);
  EXPECT_EQ(g->teleColorIndex, 0);  // the still path does not animate

  // The animated path moves its colour index on by 2 each frame; step s gets entry (phase - 1 - s)
  // mod 32, so the end pixel, step 59, gets phase - 60.
  for (int frame = 1; frame <= 17; ++frame) {
    clear(scr.get());
    drawPath(scr.get(), 0, 0, 3, 1, 1);
    int phase = frame == 17 ? 0 : 2 * frame;  // 34 wraps to 0
    ASSERT_EQ(g->teleColorIndex, phase);
    for (int s = 0; s < 60; ++s) {
      auto [x, y] = stepPixel(s);
      int index = ((phase - 1 - s) % 32 + 32) % 32;
      ASSERT_EQ(at(scr.get(), x, y), g->teleColorTable[index]) << "frame " << frame << " step " << s;
    }
    EXPECT_EQ(at(scr.get(), 100, 20), 0);
    EXPECT_EQ(at(scr.get(), 160, 40), g->teleColorTable[((phase - 60) % 32 + 32) % 32]);
  }
  // Cells off the board (a hand-edited level) draw nothing.
  clear(scr.get());
  // Cells off the board, passed directly or read from the level's teleport list, draw nothing, so
  // the screen stays exactly the board picture.
  drawPath(scr.get(), -1, 0, 3, 1, 0);
  drawPath(scr.get(), 0, 0, 11, 1, 1);
  drawPath(scr.get(), 0, 0, 3, 100000, 0);
  f.pf.levelInfo = &f.info;
  teleAddToList(f.info.teleList, 11, 0, 0, 0);
  teleAddToList(f.info.teleList, -2000, 70000, 0, 0);
  draw(nullptr, &f.pf, scr.get());
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(at(scr.get(), x, y), at(stealGfxPtr()->boardImg.get(), x, y));
  // The editor's view: every teleport's still path.
  listItem* l = initList();
  teleAddToList(l, 10, 10, 10, 7);
  teleAddToList(l, 0, 5, 0, 5);  // no steps, nothing drawn
  clear(scr.get());
  drawAllTelePaths(scr.get(), l);
  EXPECT_EQ(at(scr.get(), 300, 219), g->teleColorTable[0]);
  EXPECT_EQ(at(scr.get(), 300, 218), 0);
  EXPECT_EQ(at(scr.get(), 300, 216), g->teleColorTable[0]);
  teleFreeList(l);
}

// initCursor leaves the cursor moving at screen x 165, and the first draw starts a 784-particle
// system, 28 times 28.
TEST_F(Draw, CursorTrailAndDisabledCursor) {
  ASSERT_EQ(load(Theme{}), 1);
  initCursor(&cur);
  draw(&cur, &f.pf, scr.get());
  EXPECT_EQ(boardScreenX(cur.px), 165);
  EXPECT_EQ(cur.moving, 1);
  ASSERT_EQ(systems(), 1);
  EXPECT_EQ(listGet<pSystem_t>(particleSystems(), 0)->particles.size(), 784u);
  EXPECT_EQ(at(scr.get(), 165, 115), CUR_FREE);
  // The trail shows from the next frame on: a frame pixel at its old place.
  clear(scr.get());
  draw(&cur, &f.pf, scr.get());
  EXPECT_EQ(systems(), 2);

  // With the cursor disabled nothing of it is drawn and no particles start, even for a moving
  // cursor.
  drawDisableCursor();
  clearParticles();
  clear(scr.get());
  initCursor(&cur);
  draw(&cur, &f.pf, scr.get());
  EXPECT_EQ(systems(), 0);
  EXPECT_EQ(at(scr.get(), 165, 115), 0);
}

// Picture 3 is centred: (320 - 140) / 2 = 90 and (240 - 60) / 2 = 90, so it covers x 90 to 229 and
// y 90 to 149.
TEST_F(Draw, CountdownBurstsOncePerNumber) {
  ASSERT_EQ(load(Theme{}), 1);
  drawShowCountDown(scr.get(), 3);
  EXPECT_EQ(at(scr.get(), 90, 90), countColor(3));
  EXPECT_EQ(at(scr.get(), 229, 149), countColor(3));
  EXPECT_EQ(at(scr.get(), 150, 110), 0);  // the hole stays transparent
  ASSERT_EQ(systems(), 1);
  pSystem_t* burst = listGet<pSystem_t>(particleSystems(), 0);
  // 8400 particles, 140 times 60.
  EXPECT_EQ(burst->particles.size(), 8400u);
  EXPECT_EQ(burst->settings.bounce, 1);
  // Repeating the same number starts no new burst. A new number does, and numbers without a
  // picture draw nothing.
  drawShowCountDown(scr.get(), 3);
  EXPECT_EQ(systems(), 1);
  drawShowCountDown(scr.get(), 2);
  EXPECT_EQ(systems(), 2);
  drawShowCountDown(scr.get(), 7);  // no such picture
  drawShowCountDown(scr.get(), -1);
  EXPECT_EQ(systems(), 2);
}

// A second clean-up does no harm. Every drawing call afterwards, with no theme loaded, leaves the
// screen all zero.
TEST_F(Draw, CleanUpTwiceAndDrawingWithoutATheme) {
  ASSERT_EQ(load(Theme{}), 1);
  cleanUpDraw();
  cleanUpDraw();
  boardGraphics_t* g = stealGfxPtr();
  EXPECT_EQ(g->boardImg, nullptr);
  EXPECT_EQ(g->tiles[0], nullptr);
  EXPECT_EQ(g->expl[3][5], nullptr);
  f.put(3, 1, 1);
  restCursor(1, 1);
  draw(&cur, &f.pf, scr.get());
  drawBrick(scr.get(), 3, 0, 0);
  drawShowCountDown(scr.get(), 1);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(at(scr.get(), x, y), 0);
}

// Numbers 1 to 18 draw tile number minus 1 of the strip; 0, 19 and negatives draw nothing.
TEST_F(Draw, PaletteBricks) {
  ASSERT_EQ(load(Theme{}), 1);
  struct Case { int num; uint16_t want; } cases[] = {
      {1, tileColor(0)}, {16, tileColor(15)}, {18, tileColor(17)}, {0, 0}, {19, 0}, {-3, 0}};
  for (const Case& c : cases) {
    clear(scr.get());
    drawBrick(scr.get(), c.num, 40, 40);
    EXPECT_EQ(at(scr.get(), 50, 50), c.want) << c.num;
  }
}

// The default pack's own theme, as the game ships it: a level drawn with it
// shows the tile strip's pixels where the bricks are.
TEST_F(Draw, DefaultThemeFrame) {
  // Loads the theme shipped with the source, printing nothing, and skips when that theme is
  // absent.
  const std::string root = TAVRICK_SOURCE_DIR;
  if (!std::filesystem::exists(root + "/packs/000_tavrick/themes/tiles.png"))
    GTEST_SKIP() << "no default theme";
  ChangeDir cd(root);
  testing::internal::CaptureStdout();
  ASSERT_EQ(initDraw(&f.info), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const char* rows[11] = {
      "#.........#", "#..3......#", "#..###.4..#", "#.1....2..#", "#.2.1.G...#", "#..>..<.5.#",
      "###..6..###", "#....1..9.#", "#...H.3.8.#", "#.V..7..0.#", "###########"};
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      char c = rows[y][x];
      int t = std::max(0, boardtext::codeOf(c));
      if (t) f.put(t, x, y);
    }
  boardSetWalls(&f.pf);
  brickType* vanishing = mkBrick(4, 8, 3);
  vanishing->tl = 15;
  listAddData(f.pf.removeList, vanishing);
  teleAddToList(f.info.teleList, 5, 1, 5, 9);
  restCursor(5, 1);
  draw(&cur, &f.pf, scr.get());

  boardGraphics_t* g = stealGfxPtr();
  SDL_Surface* tiles = g->tileImg.get();
  // Pixels of this key colour are transparent in the tile strip, so the comparison skips them.
  const uint16_t key = 0x07FF;
  // Every opaque pixel of the kind-3 tile shows at cell (3, 1).
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // The kind-3 tile begins at x 40 of the strip. Its cell (3, 1) is drawn at screen (150, 30).
      uint16_t want = at(tiles, 40 + x, y);
      if (want != key) {
        ASSERT_EQ(at(scr.get(), 150 + x, 30 + y), want) << x << "," << y;
      }
    }
  // The frame is saved, and copied out only when TAVRICK_KEEP_PNG names a directory.
  std::string png = dir / "default-theme.png";
  ASSERT_TRUE(savePng(scr.get(), png));
  if (const char* keep = std::getenv("TAVRICK_KEEP_PNG"))
    std::filesystem::copy_file(png, std::string(keep) + "/default-theme.png",
                               std::filesystem::copy_options::overwrite_existing);
}
