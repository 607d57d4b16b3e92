// SPDX-License-Identifier: GPL-3.0-or-later
// The packs we ship, as the game finds them: every themed pack brings its
// own pictures, effects and songs and leaves to the default pack only what
// it means to (its info.ini says which), a level in play really loads the
// pack's board and song, and the ten brick kinds of every pack tell apart
// without their colours.
#include <SDL_image.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "ui/game.h"
#include "support/gfx_fixture.h"
#include "support/ingame_fixture.h"
#include "core/levels.h"
#include "core/list.h"
#include "io/pack.h"
#include "io/player.h"
#include "audio/sound.h"

namespace {

const std::string SOURCE = TAVRICK_SOURCE_DIR;

// Every pack directory below packs/, in the registry's order.
std::vector<std::string> shippedPacks() {
  std::vector<std::string> packs;
  if (DIR* d = opendir((SOURCE + "/packs").c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      struct stat st;
      if (n[0] != '.' && stat((SOURCE + "/packs/" + n + "/levels/level0.tvl").c_str(), &st) == 0)
        packs.push_back(n);
    }
    closedir(d);
  }
  std::sort(packs.begin(), packs.end());
  return packs;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ShippedPack : public InGameTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    path_ = "packs/" + GetParam();
    const packStateType* ps = packState();
    for (int i = 0; i < ps->numPacks; ++i)
      if (listGet<packInfoType>(ps->packs, i)->path == path_) index_ = i;
    ASSERT_GE(index_, 0) << path_ << " is not registered";
    packSet(index_);
  }
  void TearDown() override {
    if (player()->gameStarted) cleanUpGame();
    InGameTest::TearDown();
  }
  bool themed() const { return path_ != DEFAULT_PACK_DIR; }
  // Where the lookup finds the file, and whether it is there.
  ::testing::AssertionResult own(const std::string& dir, const std::string& fn) const {
    const std::string found = packGetFile(dir, fn);
    struct stat st;
    if (stat(found.c_str(), &st) != 0) return ::testing::AssertionFailure() << found << " does not exist";
    if (!startsWith(found, path_ + "/")) return ::testing::AssertionFailure() << fn << " comes from " << found;
    return ::testing::AssertionSuccess();
  }

  std::string path_;
  int index_ = -1;
};

TEST_P(ShippedPack, HasItsNameIconAndFinishedPicture) {
  const packInfoType* cp = packState()->cp;
  EXPECT_FALSE(cp->name.empty());
  EXPECT_NE(cp->name, path_) << "a name from info.ini";
  EXPECT_TRUE(startsWith(cp->author, "By ")) << cp->author;
  EXPECT_TRUE(startsWith(cp->comment, "-")) << cp->comment;
  // The pack box has room for 24 characters of name and author together,
  // and for 24 of comment.
  EXPECT_LE(cp->name.size() + cp->author.size(), 23u) << cp->name << " " << cp->author;
  EXPECT_LE(cp->comment.size(), 24u) << cp->comment;
  SurfacePtr icon = gfxtest::loadPicture(path_ + "/icon.png");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->w, PACK_ICON_SIZE);
  EXPECT_EQ(icon->h, PACK_ICON_SIZE);
  EXPECT_EQ(cp->hasFinishedImg, 1);
  SurfacePtr finished = gfxtest::loadPicture(path_ + "/finished.png");
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->w, 320);
  EXPECT_EQ(finished->h, 240);
  // Every themed pack holds at least fifteen levels, the junctions pack
  // nineteen so far, growing level by level, each one shipped only once it
  // is proven; the bonus pack of hard levels exactly its ten, so one lost on
  // the way would be missed.
  if (path_ == "packs/040_masters") {
    EXPECT_EQ(cp->numLevels, 10);
  } else if (path_ == "packs/030_junctions") {
    EXPECT_GE(cp->numLevels, 19);
  } else if (themed()) {
    EXPECT_GE(cp->numLevels, 15);
  }
}

// Each level of a themed pack finds the pack's own theme, effects and song;
// the fonts and the never-played click come from the default pack, as the
// pack's info.ini says.
TEST_P(ShippedPack, EveryLevelUsesThePacksOwnFilesAndOnlyTheNamedFallbacks) {
  if (!themed()) GTEST_SKIP() << "the default pack is the fallback itself";
  const std::string info = slurp(path_ + "/info.ini");
  EXPECT_NE(info.find("themes/chars/"), std::string::npos) << "the fallback is documented";
  EXPECT_NE(info.find("click.ogg"), std::string::npos) << "the fallback is documented";
  std::vector<std::string> songs;
  for (int n = 0; n < getNumLevels(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const levelInfo_t* li = levelInfo(n);
    ASSERT_TRUE(li && li->bgFile && li->tileFile && li->soundDir && li->musicFile);
    EXPECT_TRUE(own("themes", *li->bgFile + ".png"));
    EXPECT_TRUE(own("themes", *li->tileFile + ".png"));
    EXPECT_TRUE(own("themes", *li->tileFile + "-walls.png"));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(own("themes", *li->tileFile + "-expl" + std::to_string(i) + ".png"));
    EXPECT_TRUE(own("themes/cursors", li->cursorName));
    EXPECT_TRUE(own(".", "countdown.png"));
    const std::string snd = "themes/" + *li->soundDir;
    for (const char* s : {"brickmove", "brickgrab", "brickbreak", "scoretick", "rocketboom", "rocketlaunch",
                          "countdown", "start", "timeout", "victory", "onewaymove", "teleported"})
      EXPECT_TRUE(own(snd, std::string(s) + ".ogg"));
    EXPECT_TRUE(own("./", *li->musicFile));
    if (std::find(songs.begin(), songs.end(), *li->musicFile) == songs.end()) songs.push_back(*li->musicFile);
    // The deliberate fallbacks.
    EXPECT_TRUE(startsWith(packGetFile("themes/chars/", li->fontName + "0.png"), std::string(DEFAULT_PACK_DIR) + "/"));
    EXPECT_TRUE(startsWith(packGetFile(snd, "click.ogg"), std::string(DEFAULT_PACK_DIR) + "/"));
  }
  EXPECT_GE(songs.size(), 2u) << "the playlist spreads two or three songs over the pack";
  EXPECT_LE(songs.size(), 3u);
}

// A campaign level in play: the board picture on screen is the pack's and
// the song loaded for it is the pack's own.
TEST_P(ShippedPack, ALevelInPlayShowsThePacksBoardAndLoadsItsSong) {
  const int last = getNumLevels() - 1;
  for (int n : {0, last}) {
    SCOPED_TRACE("level " + std::to_string(n));
    initPlayer();
    player()->level = n;
    player()->levelFile = levelInfo(n)->file;
    ASSERT_EQ(initGame(), 1);
    const std::string song = soundMusicState().lastLoadedSongFn;
    EXPECT_EQ(song, packGetFile("./", *levelInfo(n)->musicFile));
    if (themed()) {
      EXPECT_TRUE(startsWith(song, path_ + "/")) << song;
    }

    SurfacePtr wantScreen = gfxtest::loadPicture(path_ + "/themes/" + *levelInfo(n)->bgFile + ".png");
    ASSERT_TRUE(wantScreen);
    Surface* shown = stealGfxPtr()->boardImg.get();
    ASSERT_TRUE(shown);
    int differ = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) differ += gfxtest::at(shown, x, y) != gfxtest::at(wantScreen.get(), x, y);
    EXPECT_EQ(differ, 0);
    cleanUpGame();
  }
}

// A player who cannot tell the colours apart still sees lightness: in the
// lightness picture of its tile, each kind's symbol (what is lighter than the
// tile's own middle shade, or darker) must cover a part of the tile that no
// other kind's symbol covers alike.
TEST_P(ShippedPack, TheTenBrickKindsDifferWithoutTheirColours) {
  const levelInfo_t* li = levelInfo(0);
  SurfacePtr tiles = gfxtest::loadPicture(packGetFile("themes", *li->tileFile + ".png"));
  ASSERT_TRUE(tiles);
  constexpr int LO = 3, HI = 17;  // inside the tile's rim
  std::vector<std::vector<bool>> marks(10);
  for (int k = 0; k < 10; ++k) {
    std::vector<double> lum;
    for (int y = LO; y < HI; ++y)
      for (int x = LO; x < HI; ++x) {
        const uint16_t p = gfxtest::at(tiles.get(), k * 20 + x, y);
        const double r = ((p >> 11) & 31) / 31.0, g = ((p >> 5) & 63) / 63.0, b = (p & 31) / 31.0;
        lum.push_back(0.299 * r + 0.587 * g + 0.114 * b);
      }
    std::vector<double> sorted = lum;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double middle = sorted[sorted.size() / 2];
    for (double l : lum) marks[size_t(k)].push_back(l > middle);
  }
  double closest = 1.0;
  int a = -1, b = -1;
  for (int i = 0; i < 10; ++i)
    for (int j = i + 1; j < 10; ++j) {
      int differ = 0;
      for (size_t n = 0; n < marks[size_t(i)].size(); ++n) differ += marks[size_t(i)][n] != marks[size_t(j)][n];
      // A symbol drawn light on one kind and dark on another is the same shape.
      const int size = int(marks[size_t(i)].size());
      const double share = double(std::min(differ, size - differ)) / size;
      if (share < closest) closest = share, a = i + 1, b = j + 1;
    }
  // A tenth of the inside of the tile: two symbols recoloured alike differ
  // in almost none of it.
  EXPECT_GT(closest, 0.1) << "kinds " << a << " and " << b << " look alike without colour";
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedPack);
INSTANTIATE_TEST_SUITE_P(Packs, ShippedPack, ::testing::ValuesIn(shippedPacks()),
                         [](const auto& info) { return "pack" + info.param; });

}  // namespace
