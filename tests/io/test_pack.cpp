// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "support/gfx_fixture.h"
#include "core/levels.h"
#include "io/levels_list.h"
#include "io/pack.h"
#include "gfx/packbox.h"
#include "io/stats.h"
#include "io/userfiles.h"
#include "platform/safeopen.h"

#include <optional>
#include <sys/stat.h>

using namespace testutil;

namespace {

// Packs, user paths and stats are process-wide, so the fixture needs the screen for picture
// conversion, sets the paths, starts the stats quietly and rebuilds the registry after each test.
class Packs : public testing::Test {
 protected:
  void SetUp() override {
    gfxtest::screen();  // pictures are converted to the screen's format
    initUserPaths();
    captureStdout([] { statsInit(); });
  }
  void TearDown() override {
    // Registry state is per process, but a test may build it twice.
    captureStdout([] { packInit(); });
  }
  // A pack with levels 0..n-1 (each with its own header lines).
  static void makePack(const std::string& dir, int n, const std::string& header = "") {
    for (int i = 0; i < n; ++i)
      writeFile(dir + "/levels/level" + std::to_string(i) + ".tvl", levelText(header));
  }
  // Rebuilds the registry and returns what it printed.
  static std::string init() {
    return captureStdout([] { packInit(); });
  }
  static std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (listItem* it = packState()->packs->next; it; it = it->next)
      out.push_back(listData<packInfoType>(it)->path);
    return out;
  }
  static packInfoType* packAt(int i) { return listGet<packInfoType>(packState()->packs, i); }
  static packInfoType* byPath(const std::string& p) {
    for (listItem* it = packState()->packs->next; it; it = it->next)
      if (listData<packInfoType>(it)->path == p) return listData<packInfoType>(it);
    return nullptr;
  }
  // Saves a w by h picture of one colour, creating its folders first.
  static void saveIcon(const std::string& path, int w, int h, uint16_t colour) {
    SurfacePtr s = makeSurface(w, h);
    fillRect(s.get(), nullptr, colour);
    std::string::size_type slash = path.rfind('/');
    mkdirs(path.substr(0, slash));
    ASSERT_TRUE(gfxtest::savePng(s.get(), path));
  }
  ScratchDir dir;
};

}  // namespace

// The default pack comes first and the rest follow in byte order: "10" before "9", and upper case
// before lower case; hidden folders, plain files, folders without level0, and dangling links are
// left out.
TEST_F(Packs, RegistryOrderAndWhatIsSkipped) {
  for (const char* p : {"b", "a", "000_tavrick", "9", "10", "B", ".hidden"}) makePack(std::string("packs/") + p, 1);
  mkdirs("packs/nolevels/levels");
  writeFile("packs/readme.txt", "not a pack");
  makePack("packs/gap", 0);
  writeFile("packs/gap/levels/level1.tvl", levelText(""));
  symlink("missing-target", "packs/dangling");

  std::string out = init();
  EXPECT_EQ(paths(), (std::vector<std::string>{"packs/000_tavrick", "packs/10", "packs/9", "packs/B",
                                                "packs/a", "packs/b"}));
  EXPECT_EQ(packState()->numPacks, 6);
  std::vector<std::string> l = lines(out);
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l.front(), "initPack();");
  EXPECT_EQ(l[1], "Adding pack 'packs/000_tavrick'");
  EXPECT_EQ(l.back(), "initPack(); Added 6 packs.");
  // A dangling link is reported as a failed stat.
  EXPECT_NE(out.find("packInit(); Error: stat('packs/dangling') failed!\n"), std::string::npos);
  EXPECT_NE(out.find("Adding pack 'packs/nolevels'\n   Error: must contain level0.tvl\n"), std::string::npos);
  EXPECT_NE(out.find("Adding pack 'packs/gap'\n   Error: must contain level0.tvl\n"), std::string::npos);
  // Plain files and hidden folders are passed over without any message.
  EXPECT_EQ(out.find("readme"), std::string::npos);
  EXPECT_EQ(out.find("hidden"), std::string::npos);
}

TEST_F(Packs, NoPacksDirectory) {
  std::string out = init();
  // With no packs folder the default pack is still tried and reported, and the count ends at 0.
  EXPECT_EQ(out,
            "initPack();\nAdding pack 'packs/000_tavrick'\n   Error: must contain level0.tvl\n"
            "packInit(); Eror: No packs found.\ninitPack(); Added 0 packs.\n");
  EXPECT_EQ(packState()->numPacks, 0);
  // Nothing to select: no crash, no level, no file name for the stats.
  captureStdout([] { packSetByPath("packs/x"); });
  EXPECT_EQ(packState()->cp, nullptr);
  EXPECT_EQ(getNumLevels(), 0);
  EXPECT_EQ(levelInfo(0), nullptr);
  // With no pack selected, saving the stats prints a fatal error.
  EXPECT_NE(captureStdout([] { statsSave(); }).find("Fatal error"), std::string::npos);
}

// An installed game: the player's own packs after the installed ones, each
// group in its own order; one named like an installed pack is left out, since
// the two would share a high-score file.
TEST_F(Packs, PlayersOwnPacksBesideTheInstalledOnes) {
  const std::string home = dir.path() + "/home";
  // Points the XDG folders into the scratch directory, so the player's pack folder is derived from
  // them.
  setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  std::string err;
  ASSERT_TRUE(initUserPathsXdg(err)) << err;
  const std::string own = home + "/share/tavrick/packs";
  EXPECT_EQ(getUserPackDir(), own);
  makePack("packs/000_tavrick", 1);
  makePack("packs/b", 1);
  // (The test's helpers take paths below the working directory.)
  for (const char* p : {"z", "a", "b", "000_tavrick"}) makePack(std::string("home/share/tavrick/packs/") + p, 1);
  std::string out = init();
  // Installed packs keep their own order, and the player's packs follow sorted; the player's b and
  // 000_tavrick are left out because installed packs have those names.
  EXPECT_EQ(paths(), (std::vector<std::string>{"packs/000_tavrick", "packs/b", own + "/a", own + "/z"}));
  EXPECT_NE(out.find("packInit(); Warning: '" + own + "/b' has the name of an installed pack, skipped.\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("packInit(); Warning: '" + own + "/000_tavrick' has the name of an installed pack"),
            std::string::npos) << out;
  // A run from the source tree has no packs of the player's beyond packs/.
  initUserPaths();
  // Without XDG paths the player's pack folder is empty, so only packs/ is searched.
  EXPECT_EQ(getUserPackDir(), "");
  init();
  EXPECT_EQ(paths(), (std::vector<std::string>{"packs/000_tavrick", "packs/b"}));
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

// Pack p has levels 0 to 4 and 6; the gap at 5 ends it at 5 levels, and its list holds one more
// entry, for completion.
TEST_F(Packs, LevelsEndAtTheFirstGapAndCompletionEntry) {
  makePack("packs/000_tavrick", 1);
  makePack("packs/p", 5, "levelname=L\nmusic=own.ogg\n");
  writeFile("packs/p/levels/level6.tvl", levelText("levelname=six\n"));
  writeFile("packs/p/complete.png", "x");
  init();
  packInfoType* p = byPath("packs/p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->numLevels, 5);
  EXPECT_EQ(listSize(p->levels), 6);
  captureStdout([] { packSetByPath("packs/p"); });
  EXPECT_EQ(getNumLevels(), 5);
  ASSERT_NE(levelInfo(4), nullptr);
  EXPECT_EQ(levelInfo(4)->file, "packs/p/levels/level4.tvl");
  EXPECT_EQ(levelInfo(4)->levelName, "L");
  levelInfo_t* done = levelInfo(5);
  ASSERT_NE(done, nullptr);
  // The completion entry's picture path joins the pack path, ".", and the file name without
  // simplifying them.
  EXPECT_EQ(done->imgFile, "packs/p/./complete.png") << "the pack's own picture wins";
  EXPECT_EQ(done->file, "");
  EXPECT_FALSE(done->levelName || done->author || done->musicFile || done->tileFile ||
               done->bgFile || done->soundDir || done->startImg || done->stopImg);
  EXPECT_EQ(done->seconds, 0);
  // Any index past the completion entry, or a negative one, has no level.
  EXPECT_EQ(levelInfo(6), nullptr);
  EXPECT_EQ(levelInfo(-1), nullptr);
  // Without its own picture the default pack's is named, unchecked.
  EXPECT_EQ(listGet<levelInfo_t>(packAt(0)->levels, 1)->imgFile, "packs/000_tavrick/./complete.png");
}

TEST_F(Packs, Playlist) {
  // The tail of the message printed for a malformed playlist line.
  const std::string fmtLine = "': Playlist entry format is mus=XX-XX,song name.ogg where XX-XX is a level range.\n";
  struct Case {
    const char* what;
    std::string info;
    std::vector<std::string> music;  // of the 10 levels; "" for none
    bool formatMessage;
  };
  std::vector<std::string> own(10, "own.ogg");
  Case cases[] = {
      {"overlap: the later entry wins", "mus=0-4,a.ogg\nmus=3-9,b.ogg\n",
       {"a.ogg", "a.ogg", "a.ogg", "b.ogg", "b.ogg", "b.ogg", "b.ogg", "b.ogg", "b.ogg", "b.ogg"}, false},
      {"beyond the pack changes nothing", "mus=20-30,c.ogg\n", own, false},
      {"no comma", "mus=0-4 a.ogg\n", own, true},
      {"no dash in the range", "mus=04,a.ogg\n", own, true},
      {"a dash only in the name", "mus=4,a-b.ogg\n", own, true},
      {"the name keeps further commas", "mus=9-9,x,y.ogg\n",
       {"own.ogg", "own.ogg", "own.ogg", "own.ogg", "own.ogg", "own.ogg", "own.ogg", "own.ogg",
        "own.ogg", "x,y.ogg"}, false},
      {"whole numbers", "mus=1-+02,d.ogg\n",
       {"own.ogg", "d.ogg", "d.ogg", "own.ogg", "own.ogg", "own.ogg", "own.ogg", "own.ogg", "own.ogg",
        "own.ogg"}, false},
      {"a reversed range covers nothing", "mus=5-2,f.ogg\n", own, false},
      // Anything that is not a whole level number is no range at all.
      {"trailing text", "mus=1x-2y,d.ogg\n", own, true},
      {"a blank", "mus= 1-2,d.ogg\n", own, true},
      {"hex", "mus=0x1-2,d.ogg\n", own, true},
      {"empty", "mus=-2,d.ogg\n", own, true},
      // "-3-1" splits at its first dash into "" and "3-1".
      {"negative", "mus=-3-1,e.ogg\n", own, true},
      {"beyond an int", "mus=0-99999999999,g.ogg\n", own, true},
      {"wrapping to a small number", "mus=4294967297-4294967298,g.ogg\n", own, true},
  };
  makePack("packs/000_tavrick", 1);
  makePack("packs/p", 10, "music=own.ogg\n");
  // Each case writes its own info.ini and rebuilds the registry, so no case's playlist carries
  // into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("packs/p/info.ini", "packname=P\n" + c.info);
    std::string out = init();
    // The format message appears exactly for the cases flagged to expect it.
    EXPECT_EQ(out.find(fmtLine) != std::string::npos, c.formatMessage) << out;
    packInfoType* p = byPath("packs/p");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> music;
    for (int i = 0; i < 10; ++i) {
      levelInfo_t* li = listGet<levelInfo_t>(p->levels, i);
      music.push_back(li->musicFile ? *li->musicFile : "");
    }
    EXPECT_EQ(music, c.music);
    // Index 10 is the completion entry that follows the ten levels.
    EXPECT_FALSE(listGet<levelInfo_t>(p->levels, 10)->musicFile) << "the completion entry has none";
  }
}

// The name falls back to the pack's path; the author and comment get "By " and "-" prefixes; a
// missing or empty file sets both to "info.ini not found".
TEST_F(Packs, InfoFile) {
  struct Case {
    const char* what;
    std::optional<std::string> info;  // none: no file
    std::string name, author, comment;
    const char* message;
  } cases[] = {
      {"prefixes", "packname=Nice Pack\nauthor=X\ncomment=Y\n", "Nice Pack", "By X", "-Y", ""},
      {"no file", std::nullopt, "packs/p", "info.ini not found", "info.ini not found",
       "   Warning: 'packs/p/info.ini' not found, using defaults.\n"},
      {"file without the keys", "# nothing\nPackname=x\n", "packs/p", "", "", ""},
      {"empty file", "", "packs/p", "info.ini not found", "info.ini not found",
       "   Warning: 'packs/p/info.ini' is empty, using defaults.\n"},
      {"a line beyond 4096 bytes is cut there, the rest of it skipped",
       "packname=" + std::string(5000, 'n') + "\nauthor=A\n", std::string(4096 - 9, 'n'), "By A", "", ""},
      {"values kept whole", "packname= a=b \r\nauthor=\ncomment=-\n", " a=b ", "By ", "--",
       "   Warning: packs/p/info.ini line 1: a space after '=' in 'packname= a=b ' (kept in the value; "
       "write KEY=VALUE)\n"},
      {"spaces around =", "packname=P\nauthor = X\n", "P", "", "",
       "   Warning: packs/p/info.ini line 2: spaces around '=' in 'author = X' (ignored; write KEY=VALUE)\n"},
      {"an unknown key, the rest still read", "packname=P\nname=Q\ncomment=C\n", "P", "", "-C",
       "   Warning: packs/p/info.ini line 2: unknown key 'name' (ignored)\n"},
  };
  makePack("packs/000_tavrick", 1);
  makePack("packs/p", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's file is removed, so the "no file" case really has none.
    std::remove("packs/p/info.ini");
    if (c.info) writeFile("packs/p/info.ini", *c.info);
    std::string out = init();
    packInfoType* p = byPath("packs/p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, c.name);
    EXPECT_EQ(p->author, c.author);
    EXPECT_EQ(p->comment, c.comment);
    // An empty message means this case's output is not checked.
    if (*c.message) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
  }
}

// Icons are scaled to fit 32 by 32 with proportions kept: 100 by 100 becomes 32 by 32, 64 by 16
// becomes 32 by 8, 20 by 10 stays, and a missing icon takes the 32 by 32 picture from
// data/noicon.png.
TEST_F(Packs, PicturesAndWarnings) {
  makePack("packs/000_tavrick", 1);
  makePack("packs/big", 1);
  makePack("packs/wide", 1);
  makePack("packs/none", 1);
  makePack("packs/small", 1);
  saveIcon("data/noicon.png", 32, 32, gfxtest::rgb(0, 0, 255));
  saveIcon("packs/big/icon.png", 100, 100, gfxtest::rgb(255, 0, 0));
  saveIcon("packs/wide/icon.png", 64, 16, gfxtest::rgb(255, 0, 0));
  saveIcon("packs/small/icon.png", 20, 10, gfxtest::rgb(255, 0, 0));
  writeFile("packs/small/finished.png", "x");
  mkdirs("packs/none/finished.png");  // a directory is not the picture
  std::string out = init();

  struct Want {
    const char* path;
    int w, h, finished;
  } wants[] = {{"packs/big", 32, 32, 0}, {"packs/wide", 32, 8, 0}, {"packs/none", 32, 32, 0},
               {"packs/small", 20, 10, 1}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.path);
    packInfoType* p = byPath(w.path);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->icon);
    EXPECT_EQ(p->icon->w, w.w);
    EXPECT_EQ(p->icon->h, w.h);
    // hasFinishedImg is 1 only where finished.png is a regular file; a folder of that name counts
    // as missing.
    EXPECT_EQ(p->hasFinishedImg, w.finished);
  }
  // Warnings for one pack appear in this order, right after its "Adding pack" line.
  EXPECT_NE(out.find("Adding pack 'packs/none'\n   Warning: 'packs/none/info.ini' not found, using defaults.\n"
                     "   Warning: 'packs/none/icon.png' not found.\n"
                     "   Warning: 'packs/none/finished.png' not found.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("'packs/small/finished.png' not found"), std::string::npos);
}

// What a stranger's archive can hold under a pack's file names is said to
// be what it is, once, and the pack is read as if the file were missing.
TEST_F(Packs, HostileFilesAreReportedAsWhatTheyAre) {
  makePack("packs/000_tavrick", 1);
  saveIcon("data/noicon.png", 32, 32, gfxtest::rgb(0, 0, 255));
  // Each pack gets two levels; below, some files are replaced by pipes, links to /dev/zero, or
  // oversized content.
  for (const char* p : {"packs/fifo", "packs/zero", "packs/bomb"}) makePack(p, 2);
  ASSERT_EQ(mkfifo("packs/fifo/info.ini", 0644), 0);
  ASSERT_EQ(mkfifo("packs/fifo/icon.png", 0644), 0);
  std::remove("packs/fifo/levels/level1.tvl");
  ASSERT_EQ(mkfifo("packs/fifo/levels/level1.tvl", 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", "packs/zero/info.ini"), 0);
  std::remove("packs/zero/levels/level1.tvl");
  ASSERT_EQ(symlink("/dev/zero", "packs/zero/levels/level1.tvl"), 0);
  // Only the header of a 16000 x 16000 picture: enough to be refused by.
  writeFile("packs/bomb/icon.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x02\0\0\0", 29));
  // One byte more than TEXT_FILE_MAX is enough to be refused.
  writeFile("packs/bomb/info.ini", std::string(TEXT_FILE_MAX + 1, '#'));

  std::string out = init();
  const std::pair<const char*, const char*> said[] = {
      {"packs/fifo/info.ini", "it is a named pipe, not a regular file"},
      {"packs/fifo/icon.png", "it is a named pipe, not a regular file"},
      {"packs/fifo/levels/level1.tvl", "it is a named pipe, not a regular file"},
      {"packs/zero/info.ini", "it is a character device, not a regular file"},
      {"packs/zero/levels/level1.tvl", "it is a character device, not a regular file"},
      {"packs/bomb/icon.png", "it is a picture of 16000x16000 pixels, larger than the 512x512 a picture here may be"},
      {"packs/bomb/info.ini", "it is 1048577 bytes, more than the 1 MB a file of its kind may have"},
  };
  // Each refused file is reported once, as skipped, with the reason that applies to it.
  for (const auto& [file, why] : said)
    EXPECT_NE(out.find(std::string("   Warning: '") + file + "' skipped: " + why + ".\n"), std::string::npos)
        << file << "\n" << out;
  // A refused file is never also reported as missing.
  for (const auto& [file, why] : said)
    EXPECT_EQ(out.find(std::string(file) + "' not found"), std::string::npos) << "refused is not missing\n" << out;
  for (const char* p : {"packs/fifo", "packs/zero", "packs/bomb"}) {
    SCOPED_TRACE(p);
    packInfoType* pack = byPath(p);
    ASSERT_NE(pack, nullptr);
    // A refused info.ini leaves the name at its default, the path, as a missing one would.
    EXPECT_EQ(pack->name, p);
    ASSERT_TRUE(pack->icon) << "the stand-in icon";
    EXPECT_EQ(pack->icon->w, 32);
  }
  // A refused level1 ends the level list at one level; the bomb pack's levels are untouched, so it
  // keeps two.
  EXPECT_EQ(byPath("packs/fifo")->numLevels, 1);
  EXPECT_EQ(byPath("packs/zero")->numLevels, 1);
  EXPECT_EQ(byPath("packs/bomb")->numLevels, 2);
}

TEST_F(Packs, IconNeverSpillsOutOfTheBox) {
  makePack("packs/000_tavrick", 1);
  makePack("packs/big", 1);
  saveIcon("packs/big/icon.png", 100, 60, gfxtest::rgb(255, 0, 0));
  init();
  Surface* scr = gfxtest::screen();
  gfxtest::clear(scr);
  // The red icon is drawn inside the box at the box origin plus the icon offset.
  showPackBox(scr, 30, 50, 1);
  const uint16_t red = gfxtest::rgb(255, 0, 0);
  int minx = 999, miny = 999, maxx = -1, maxy = -1;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (gfxtest::at(scr, x, y) == red) {
        minx = std::min(minx, x), maxx = std::max(maxx, x);
        miny = std::min(miny, y), maxy = std::max(maxy, y);
      }
  EXPECT_EQ(minx, 30 + PACKBOX_ICON_X);
  EXPECT_EQ(miny, 50 + PACKBOX_ICON_Y);
  EXPECT_EQ(maxx, 30 + PACKBOX_ICON_X + 31) << "scaled to 32 wide";
  EXPECT_EQ(maxy, 50 + PACKBOX_ICON_Y + 18) << "proportions kept: 60 * 32 / 100 = 19 rows";
  // Freeing the pack graphics also unloads the box.
  packFreeGfx();
  EXPECT_FALSE(packBoxLoaded());
}

// packGetFile joins the current pack's path, the folder and the name with "/" and no simplifying;
// when that is not a regular file, it returns the default pack's path instead, unchecked.
TEST_F(Packs, AssetLookup) {
  makePack("packs/000_tavrick", 1);
  makePack("packs/own", 1);
  makePack("packs/plain", 1);
  writeFile("packs/000_tavrick/themes/cursors/cursor.png", "d");
  writeFile("packs/own/themes/cursors/cursor.png", "o");
  mkdirs("packs/plain/themes/cursors/cursor.png");  // a directory is not the file
  init();
  // Far beyond any fixed buffer: the own pack's file is found all the same.
  std::string longFn = std::string(200, 'x') + "/" + std::string(200, 'y') + ".png";
  std::string longWant = "packs/own/themes/cursors/" + longFn;
  writeFile(longWant, "long");
  struct Case {
    const char* pack;
    const char* path;
    const char* fn;
    const char* want;
  } cases[] = {
      {"packs/own", "themes/cursors", "cursor.png", "packs/own/themes/cursors/cursor.png"},
      {"packs/plain", "themes/cursors", "cursor.png", "packs/000_tavrick/themes/cursors/cursor.png"},
      {"packs/own", "themes/", "missing.png", "packs/000_tavrick/themes//missing.png"},
      {"packs/own", ".", "themes/cursors/cursor.png", "packs/own/./themes/cursors/cursor.png"},
      {"packs/000_tavrick", "themes/cursors", "cursor.png", "packs/000_tavrick/themes/cursors/cursor.png"},
      {"packs/own", "themes/cursors", longFn.c_str(), longWant.c_str()},
  };
  for (const Case& c : cases) {
    captureStdout([&c] { packSetByPath(c.pack); });
    EXPECT_EQ(packGetFile(c.path, c.fn), c.want) << c.pack << " " << c.path << " " << c.fn;
  }
}

// Selecting a pack loads its levels and its stats, which are kept in <folder name>.hig with one
// entry per level.
TEST_F(Packs, SelectingPacks) {
  makePack("packs/000_tavrick", 2);
  makePack("packs/x", 3);
  init();
  EXPECT_EQ(captureStdout([] { packSetByPath("packs/x"); }),
            "packSet(); Selecting pack 1...\npackSet(); Selected pack 'packs/x' Loading stats..\n"
            "packSet(); Stats loaded.\n");
  EXPECT_EQ(getNumLevels(), 3);
  EXPECT_EQ(stats()->hsFn, getHighscoreDir() + "/x.hig");
  EXPECT_EQ(listSize(stats()->levelStats), 3);

  struct Case {
    std::function<void()> call;
    const char* out;
  } cases[] = {
      {[] { packSetByPath("packs/gone"); },
       "packSet(); Selecting pack 0...\npackSet(); Selected pack 'packs/000_tavrick' Loading stats..\n"
       "packSet(); Stats loaded.\n"},
      {[] { packSet(2); },
       "packSet(); Error: packNum '2' out of range (2)\npackSet(); Selecting pack 0...\n"
       "packSet(); Selected pack 'packs/000_tavrick' Loading stats..\npackSet(); Stats loaded.\n"},
      {[] { packSet(-1); },
       "packSet(); Error: packNum '-1' out of range (2)\npackSet(); Selecting pack 0...\n"
       "packSet(); Selected pack 'packs/000_tavrick' Loading stats..\npackSet(); Stats loaded.\n"},
  };
  for (const Case& c : cases) {
    // Every case starts from pack 1, so falling back to pack 0 shows in the state.
    captureStdout([] { packSet(1); });
    EXPECT_EQ(captureStdout(c.call), c.out);
    // An unknown path, or an index outside 0..numPacks-1, prints its error and selects pack 0.
    EXPECT_EQ(packState()->selected, 0);
    EXPECT_EQ(packState()->cp, packAt(0));
    EXPECT_EQ(stats()->hsFn, getHighscoreDir() + "/000_tavrick.hig");
    EXPECT_EQ(listSize(stats()->levelStats), 2);
  }
}

// Folder names with a length of 250, spaces, printf-like text, a newline, or bytes that are not
// UTF-8 are each registered, selectable, and saved under the same name.
TEST_F(Packs, OddDirectoryNames) {
  makePack("packs/000_tavrick", 1);
  std::string longName(250, 'L');
  std::vector<std::string> names = {longName, "with space", "%s%n%i", "new\nline", "\xff\xfe"};
  for (const std::string& n : names) makePack("packs/" + n, 2);
  std::string out = init();
  EXPECT_EQ(packState()->numPacks, 6);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    ASSERT_NE(byPath("packs/" + n), nullptr);
    captureStdout([&n] { packSetByPath("packs/" + n); });
    EXPECT_EQ(packState()->cp->path, "packs/" + n);
    EXPECT_EQ(getNumLevels(), 2);
    // Gives the stats some progress before the save, which must print nothing and create the file.
    stats()->progress = 1;
    EXPECT_EQ(captureStdout([] { statsSave(); }), "");
    EXPECT_TRUE(isFile(getHighscoreDir() + "/" + n + ".hig"));
  }
  EXPECT_NE(out.find("Adding pack 'packs/%s%n%i'"), std::string::npos);
}

// isFile returns 1 only for a regular file or a link to one; folders, dangling links, missing
// paths, paths through a file, an empty path and a 5000-character name all give 0.
TEST_F(Packs, IsFile) {
  writeFile("f", "x");
  mkdirs("d");
  symlink("f", "lf");
  symlink("d", "ld");
  symlink("nowhere", "dangling");
  struct Case {
    std::string path;
    int want;
  } cases[] = {{"f", 1}, {"d", 0}, {"lf", 1}, {"ld", 0}, {"dangling", 0}, {"missing", 0},
               {"f/below", 0}, {"", 0}, {std::string(5000, 'a'), 0}};
  // Only the first 20 characters are shown, so the long path does not flood the trace.
  for (const Case& c : cases) EXPECT_EQ(isFile(c.path), c.want) << c.path.substr(0, 20);
}
