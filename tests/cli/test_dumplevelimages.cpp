// SPDX-License-Identifier: GPL-3.0-or-later
// Level pictures: the TGA writer's bytes, one level drawn into a thumbnail,
// and a whole pack dumped beside its level files, with and without start
// pictures, stopping at the first level that cannot be drawn.

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/dumplevelimages.h"
#include "support/gfx_fixture.h"
#include "io/pack.h"
#include "gfx/particle.h"
#include "gfx/sprite.h"
#include "io/stats.h"
#include "support/tavrick_run.h"
#include "support/test_game_run.h"
#include "gfx/text.h"
#include "platform/ticks.h"
#include "io/userfiles.h"

namespace {

// Bytes of TGA header before the first pixel; tgaPixel skips them.
constexpr size_t HEADER = 18;

// One pixel as read from a TGA file, in the file's blue, green, red order; the fields are ints so
// that -1 can mark a read past the end.
struct Bgr {
  int b, g, r;
  bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
  bool operator!=(const Bgr& o) const { return !(*this == o); }
};
// Lets gtest print a colour when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Bgr& c) {
  return o << "(b " << c.b << ", g " << c.g << ", r " << c.r << ")";
}

// Reads the three bytes of pixel (x, y) from a 320-wide image with rows stored top first: (17,
// 101) sits at 18 + (101 * 320 + 17) * 3 = 97029. A file too short gives {-1, -1, -1}, which no
// expected colour matches.
Bgr tgaPixel(const std::string& tga, int x, int y) {
  size_t at = HEADER + (static_cast<size_t>(y) * 320 + x) * 3;
  if (tga.size() < at + 3) return {-1, -1, -1};
  auto u = [&](size_t i) { return static_cast<int>(static_cast<uint8_t>(tga[i])); };
  return {u(at), u(at + 1), u(at + 2)};
}

// The TGA bytes a 5-6-5 pixel becomes: low bits left empty.
Bgr expected(uint16_t p) { return {(p & 31) << 3, ((p >> 5) & 63) << 2, (p >> 11) << 3}; }

// Reads one 16-bit pixel, stepping rows by pitch since a row may hold more bytes than its width
// times two; the surface must be 16 bits per pixel.
uint16_t pixelAt(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 2);
}

// A game directory (data and the default pack linked in, read-only) with the
// screen open and the registry read, the current directory moved into it.
class LevelImages : public ::testing::Test {
 protected:
  void SetUp() override {
    char* cwd = getcwd(nullptr, 0);
    old_ = cwd;
    std::free(cwd);
    // Dumps write beside the level files: the test pack must be our own copy.
    std::remove(dir_.path("packs").c_str());
    // The link is removed first so mkdir can make a real directory here, and the link to the
    // default pack keeps its data reachable under the same path.
    mkdir(dir_.path("packs").c_str(), 0755);
    ASSERT_EQ(symlink((std::string(TAVRICK_SOURCE_DIR) + "/packs/000_tavrick").c_str(),
                      dir_.path("packs/000_tavrick").c_str()),
              0);
    // The directory change comes before user paths and the registry are set up, since the code
    // under test is given relative paths such as "packs/test".
    ASSERT_EQ(chdir(dir_.dir().c_str()), 0);
    // With the dummy driver the 320 by 240, 16-bit screen exists without opening a window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    screen_ = SDL_SetVideoMode(320, 240, 16, 0);
    ASSERT_NE(screen_, nullptr);
    ticksSetMode(CLOCK_FAST);
    initUserPaths();
    txtInit();
    statsInit();
    initParticles(screen_);
  }
  void TearDown() override {
    clearParticles();
    SDL_Quit();
    // Going back matters because later tests in the process would otherwise run inside this test's
    // directory.
    if (chdir(old_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old_;
  }
  // Writes a pack "packs/test" with these levels (and what else is asked)
  // and reads the registry.
  void makePack(const std::vector<std::string>& levels) {
    mkdir("packs/test", 0755);
    mkdir("packs/test/levels", 0755);
    mkdir("packs/test/themes", 0755);
    dir_.write("packs/test/info.ini", "packname=Test\nauthor=Tests\ncomment=pictures\n");
    for (size_t i = 0; i < levels.size(); ++i)
      dir_.write("packs/test/levels/level" + std::to_string(i) + ".tvl", levels[i]);
    // packInit prints while reading the registry; capturing and discarding that output keeps it
    // out of the test log.
    testing::internal::CaptureStdout();
    packInit();
    testing::internal::GetCapturedStdout();
  }

  GameDir dir_;
  std::string old_;
  SDL_Surface* screen_ = nullptr;
};

std::string level(const std::vector<std::string>& rows, const std::string& extra = "") {
  return gameplay::levelText(60, rows, extra);
}

}  // namespace

TEST_F(LevelImages, TgaHasItsHeaderAndBgrPixelsTopRowFirst) {
  SurfacePtr s = gfxtest::makeSurface(320, 240);
  gfxtest::clear(s.get());
  struct Spot {
    int x, y;
    uint16_t p;
    Bgr want;
  } spots[] = {
      {0, 0, 0xFFFF, {248, 252, 248}},      // white keeps its low bits empty
      {319, 0, 0xF800, {0, 0, 248}},        // red, top right
      {0, 239, 0x07E0, {0, 252, 0}},        // green, bottom left
      {319, 239, 0x001F, {248, 0, 0}},      // blue, bottom right
      {17, 101, 0x8410, {128, 128, 128}},   // a grey in the middle
  };
  // Each spot is a corner or a middle pixel with a known 5-6-5 value, and want follows expected():
  // 0x8410 gives blue 16 << 3 = 128, green 32 << 2 = 128 and red 16 << 3 = 128.
  for (const Spot& sp : spots) gfxtest::put(s.get(), sp.x, sp.y, sp.p);
  const std::string file = dir_.path("out.tga");
  testing::internal::CaptureStdout();
  ASSERT_EQ(tgaSave(s.get(), file), 1);
  std::string out = testing::internal::GetCapturedStdout();
  // tgaSave prints the surface's layout before saving; the masks and shifts here are those of a
  // 5-6-5 surface.
  EXPECT_NE(out.find("Surf info:\n  Pitch: 640\n  BytesPrPixel: 2\n  BitsPrPixel: 16\n"
                     "Rmask: 63488\nGmask 2016\nBmask 31\nRshift: 11\nGshift 5\nBshift: 0\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Saving: " + file + "\n"), std::string::npos) << out;

  const std::string tga = dir_.read("out.tga");
  // 230400 bytes are 320 times 240 pixels at three bytes each, the layout tgaPixel reads.
  ASSERT_EQ(tga.size(), HEADER + 230400);
  const uint8_t head[HEADER] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x01, 0xF0, 0x00, 24, 0x20};
  for (size_t i = 0; i < HEADER; ++i) EXPECT_EQ(static_cast<uint8_t>(tga[i]), head[i]) << "byte " << i;
  for (const Spot& sp : spots) EXPECT_EQ(tgaPixel(tga, sp.x, sp.y), sp.want) << sp.x << "," << sp.y;
  // Pixel (1, 0) was only cleared, so it must come out black, showing each spot landed in its own
  // pixel.
  EXPECT_EQ(tgaPixel(tga, 1, 0), (Bgr{0, 0, 0}));
}

TEST_F(LevelImages, TgaRefusesWhatItCannotWriteAndLeavesNothing) {
  SurfacePtr s = gfxtest::makeSurface(8, 8);
  testing::internal::CaptureStdout();
  // Neither the unwritable path nor the 32-bit surface is saved, and the check on "Saving:" below
  // shows both are refused before that message is printed.
  EXPECT_EQ(tgaSave(s.get(), dir_.path("missing/dir/out.tga")), 0);
  SurfacePtr wide(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0));
  EXPECT_EQ(tgaSave(wide.get(), dir_.path("wide.tga")), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(dir_.exists("wide.tga"));
  EXPECT_EQ(out.find("Saving:"), std::string::npos) << out;
}

TEST_F(LevelImages, ThumbnailShowsTheLevelsBricksAndNoCursor) {
  makePack({level({"1"})});
  // Two loose level files, one with bricks and one empty, drawn the same way so that differences
  // at the checked spots come from the bricks.
  dir_.write("one.tvl", level({"...........", ".....4", "#1"}));
  dir_.write("none.tvl", level({}));
  testing::internal::CaptureStdout();
  ASSERT_EQ(thumblevelimage(screen_, "one.tvl", dir_.path("one.tga")), 1);
  ASSERT_EQ(thumblevelimage(screen_, "none.tvl", dir_.path("none.tga")), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Thumbnailer.\nDoing: one.tvl >> " + dir_.path("one.tga") + "\n"),
            std::string::npos)
      << out;
  const std::string one = dir_.read("one.tga"), none = dir_.read("none.tga");
  ASSERT_EQ(one.size(), HEADER + 230400);
  ASSERT_EQ(none.size(), HEADER + 230400);

  // The middle of a brick's cell shows the middle of its tile.
  SurfacePtr tiles = loadImg("packs/000_tavrick/themes/tiles.png");
  ASSERT_TRUE(tiles);
  struct Cell {
    int x, y, type;
  } cells[] = {{1, 10, 1}, {5, 9, 4}};
  for (const Cell& c : cells) {
    // Cells are 20 pixels, offset 90 across and 10 down, and +10 reaches a centre: cell (1, 10) is
    // checked at (120, 210) and cell (5, 9) at (200, 190). Tiles sit side by side in the sheet, so
    // type 4's centre is at (70, 10).
    const int px = 90 + 20 * c.x + 10, py = 10 + 20 * c.y + 10;
    uint16_t tile = pixelAt(tiles.get(), 20 * (c.type - 1) + 10, 10);
    EXPECT_EQ(tgaPixel(one, px, py), expected(tile)) << c.x << "," << c.y;
    // The empty level must differ at the same spot, or the match above could be plain background.
    EXPECT_NE(tgaPixel(none, px, py), tgaPixel(one, px, py)) << c.x << "," << c.y;
  }
  // The cursor would stand at the centre cell; the pictures agree there.
  for (int y = 100; y < 136; ++y)
    for (int x = 180; x < 216; ++x) ASSERT_EQ(tgaPixel(one, x, y), tgaPixel(none, x, y)) << x << "," << y;
}

TEST_F(LevelImages, ThumbnailOfALevelThatCannotBeShownWritesNothing) {
  makePack({level({"1"})});
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"no data here\n", "Error: Couldn't init board.\n"},
      {"board=nothing-like-it\n[data]\n", "Error: Couldn't init graphics.\n"},
  };
  // The first text has no level data and fails at the board; the second gets past the board and
  // fails at graphics. Either way no picture may be left behind.
  for (const Case& c : cases) {
    dir_.write("bad.tvl", c.text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(thumblevelimage(screen_, "bad.tvl", dir_.path("bad.tga")), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_FALSE(dir_.exists("bad.tga"));
  }
}

TEST_F(LevelImages, DumpWritesEveryLevelBesideItsFileAndStartPicturesOnlyWhenAsked) {
  // The second level names a start picture in the pack's themes, filled with 0xF81F, which
  // expected() turns into blue 248, green 0 and red 248.
  makePack({level({"1"}), level({"22"}, "startimage=start.png\n")});
  SurfacePtr pic = gfxtest::makeSurface(320, 240);
  SDL_FillRect(pic.get(), nullptr, 0xF81F);
  ASSERT_TRUE(gfxtest::savePng(pic.get(), dir_.path("packs/test/themes/start.png")));

  const Bgr startColour = expected(0xF81F);
  // Runs twice in the same directory, so the second pass overwrites the first pass's pictures.
  for (int withStart : {0, 1}) {
    SCOPED_TRACE(withStart);
    testing::internal::CaptureStdout();
    ASSERT_EQ(dumplevelimages(screen_, "test", withStart), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Dumping level: packs/test/levels/level0.tvl\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Saving: packs/test/levels/level1.tvl.tga\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Found image: 'packs/test/themes/start.png'\n") != std::string::npos,
              withStart == 1)
        << out;
    const std::string l0 = dir_.read("packs/test/levels/level0.tvl.tga");
    const std::string l1 = dir_.read("packs/test/levels/level1.tvl.tga");
    ASSERT_EQ(l0.size(), HEADER + 230400);
    ASSERT_EQ(l1.size(), HEADER + 230400);
    EXPECT_NE(tgaPixel(l0, 160, 120), startColour);
    // Only with start pictures does level1's picture show the start colour, both at the centre and
    // near the bottom-left corner, while level0 has no start picture in either pass.
    EXPECT_EQ(tgaPixel(l1, 160, 120) == startColour, withStart == 1);
    EXPECT_EQ(tgaPixel(l1, 5, 230) == startColour, withStart == 1);
  }
}

TEST_F(LevelImages, DumpStopsAtTheFirstLevelThatCannotBeDrawn) {
  // The middle level has only a data section with nothing before it, so its board cannot be set up
  // and the level after it is never reached.
  makePack({level({"1"}), "[data]\n000000000000000000000000\n", level({"3"})});
  testing::internal::CaptureStdout();
  EXPECT_EQ(dumplevelimages(screen_, "test", 0), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Dumping level: packs/test/levels/level1.tvl\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Error: Couldn't init board.\n"), std::string::npos) << out;
  EXPECT_TRUE(dir_.exists("packs/test/levels/level0.tvl.tga"));
  EXPECT_FALSE(dir_.exists("packs/test/levels/level1.tvl.tga"));
  EXPECT_FALSE(dir_.exists("packs/test/levels/level2.tvl.tga"));

  // A pack that is not there is no reason to dump the default one instead.
  testing::internal::CaptureStdout();
  // A missing pack returns 0 with an error naming the path it looked for.
  EXPECT_EQ(dumplevelimages(screen_, "nothing", 0), 0);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Dump: Error: No pack 'packs/nothing'."), std::string::npos) << out;
}
