// SPDX-License-Identifier: GPL-3.0-or-later
// The editor and the level pictures through the real binary: --edit with a
// button script writes the level file byte for byte, --thumbnail and
// --dump-level-images write their pictures, and the options combine only in
// ways that make sense.

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/data_testutil.h"
#include "support/menu_testutil.h"
#include "support/tavrick_run.h"
#include "support/test_game_run.h"

namespace {

std::string emptyTemplateWith(const std::string& row5) {
  std::string rows;
  for (int y = 0; y < 11; ++y) rows += (y == 5 ? row5 : std::string(22, '0')) + "\n";
  return "#Author of level\nauthor=Player\n\n#Name of the level\nlevelname=New level\n\n"
         "#Seconds to complete level\nseconds=180\n\nboard=board\ntileset=tiles\nsounddir=snd\n"
         "music=song1.ogg\ncharmap=charmap\ncursor=cursor.png\nstartimage=none\nstopimage=none\n\n"
         "#The level-data block\n[data]\n" +
         rows;
}

}  // namespace

TEST(EditorE2E, EditPutsSavesAndLeavesWithOneExitPress) {
  GameDir g;
  gameplay::Script s;
  s.tap(3, "B").tap(5, "X").tap(7, "RIGHT").tap(13, "A").tap(15, "A").tap(17, "A").tap(19, "X");
  s.tap(21, "HELP2").tap(23, "HELP1");
  g.write("script.rpl", s.text());
  gameRun_t r = g.run({"--headless", "--fast", "--replay", g.path("script.rpl"), "--edit",
                       "editorlevels/level0.tvl", "--frames", "200"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Ended at frame 23.\n"), std::string::npos) << r.out;
  // Kind 2 at (5,5), then, three kinds back past the teleport tool, a wall at (6,5).
  EXPECT_EQ(g.read("editorlevels/level0.tvl"),
            emptyTemplateWith("0000000000021600000000"));
}

// From the editor list: a new level is unsaved from its first frame, the
// first exit press only warns, the second leaves without writing anything.
TEST(EditorE2E, NewLevelFromTheListWarnsOnceThenLeavesUnsaved) {
  using namespace menutest;
  GameDir g;
  std::string script = press(5, "B");
  for (int f = 10; f <= 14; f += 2) script += press(f, "DOWN");
  script += press(18, "B") + press(30, "B") + press(40, "X") + press(50, "HELP1") + press(60, "HELP1");
  gameRun_t r = runScript(g, script, {35, 55, 75}, 80);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  SurfacePtr s = loadShot(g.path("shot35.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "Not saved", 45, 210)) << "a new level starts unsaved";
  EXPECT_TRUE(textAt(s.get(), 0, "./editorlevels/level0.tvl", 160, 230));
  EXPECT_FALSE(textAt(s.get(), 1, "Not Saved!", 160, 98));
  s = loadShot(g.path("shot55.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "Not Saved!", 160, 98)) << "the first exit press warns";
  EXPECT_TRUE(textAt(s.get(), 0, "Press Help2 to save the level.", 160, 134));
  s = loadShot(g.path("shot75.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "Exit", 160, 62)) << "the second one leaves for the list";
  EXPECT_FALSE(textAt(s.get(), 0, "1 (no name)", 160, 80)) << "and the list has no level";
  EXPECT_FALSE(g.exists("editorlevels/level0.tvl"));
}

TEST(EditorE2E, EditRefusesAFileThatIsNoLevelAndLeavesItAlone) {
  GameDir g;
  g.write("junk.tvl", "just words\n");
  gameRun_t r = g.run({"--headless", "--fast", "--edit", "junk.tvl", "--frames", "20"});
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("Couldn't open level 'junk.tvl'"), std::string::npos) << r.out;
  EXPECT_EQ(g.read("junk.tvl"), "just words\n");
}

TEST(EditorE2E, ThumbnailAndPackDumpWritePicturesAndFailLoudly) {
  GameDir g;
  g.write("one.tvl", gameplay::levelText(60, {"1", "#"}));
  gameRun_t r = g.run({"--headless", "--thumbnail", "one.tvl"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(g.read("one.tvl.tga").size(), 18u + 320 * 240 * 3);

  r = g.run({"--headless", "--thumbnail", "missing.tvl"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_FALSE(g.exists("missing.tvl.tga"));

  // The default pack is linked read-only from the sources: an unknown pack
  // must fail without touching it.
  r = g.run({"--headless", "--dump-level-images", "no_such_pack"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("No pack 'no_such_pack'"), std::string::npos) << r.out;
}

TEST(EditorE2E, ToolOptionsCombineOnlyWhereTheyMakeSense) {
  struct Case {
    std::vector<const char*> argv;
    bool ok;
  } cases[] = {
      {{"t", "--edit", "a.tvl"}, true},
      {{"t", "--edit=a.tvl", "--replay", "s"}, true},
      {{"t", "--dump-level-images", "p", "--dump-start-images"}, true},
      {{"t", "--thumbnail", "a.tvl"}, true},
      {{"t", "--edit"}, false},
      {{"t", "--dump-start-images"}, false},
      {{"t", "--dump-start-images=1", "--dump-level-images", "p"}, false},
      {{"t", "--edit", "a.tvl", "--play", "b.tvl"}, false},
      {{"t", "--thumbnail", "a.tvl", "--dump-level-images", "p"}, false},
  };
  for (const Case& c : cases) {
    cliOptions_t opt;
    std::string err;
    EXPECT_EQ(cliParse(static_cast<int>(c.argv.size()), c.argv.data(), opt, err), c.ok)
        << c.argv[1] << " " << err;
  }
  cliOptions_t opt;
  std::string err;
  const char* argv[] = {"t", "--dump-level-images", "p", "--dump-start-images"};
  ASSERT_TRUE(cliParse(4, argv, opt, err));
  EXPECT_EQ(opt.dumpPack, "p");
  EXPECT_TRUE(opt.dumpStartImages);
  EXPECT_FALSE(cliToolRun(opt)) << "a dump ends before any frame is run";
}

// A save that cannot be written says why on screen for two seconds and keeps
// the level unsaved, whether the directory or the level file is read-only.
// Root writes anywhere, so as root the game runs as nobody.
TEST(EditorE2E, AReadOnlySaveSaysSoOnScreenAndStaysUnsaved) {
  using namespace menutest;
  std::vector<std::string> asPlayer;
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0)
      GTEST_SKIP() << "running as root and no setpriv to drop to another user";
    asPlayer = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  struct Case {
    const char* what;
    mode_t dirMode, fileMode;
  } cases[] = {{"read-only directory", 0555, 0644}, {"read-only level file", 0777, 0444}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDir g;
    g.run({"--headless", "--fast", "--frames", "1"});  // makes the user directories
    const std::string level = emptyTemplateWith(std::string(22, '0'));
    g.write("editorlevels/level0.tvl", level);
    mkdir(g.path("shots").c_str(), 0777);
    chmod(g.path("shots").c_str(), 0777);
    chmod(g.dir().c_str(), 0755);
    chmod(g.path("editorlevels/level0.tvl").c_str(), c.fileMode);
    chmod(g.path("editorlevels").c_str(), c.dirMode);
    gameplay::Script s;
    s.tap(3, "X").tap(5, "HELP2");
    g.write("script.rpl", s.text());
    std::vector<std::string> cmd = asPlayer;
    for (const std::string& a :
         {std::string(TAVRICK_BINARY), std::string("-C"), g.dir(), std::string("--headless"),
          std::string("--fast"), std::string("--replay"), g.path("script.rpl"), std::string("--edit"),
          std::string("editorlevels/level0.tvl"), std::string("--frames"), std::string("120"),
          std::string("--shot"), "10:" + g.path("shots/saving.png"), std::string("--shot"),
          "115:" + g.path("shots/later.png")})
      cmd.push_back(a);
    gameRun_t r = g.runRaw(cmd);
    chmod(g.path("editorlevels").c_str(), 0755);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Couldn't write 'editorlevels/level0.tvl': read-only"), std::string::npos)
        << r.out;
    SurfacePtr shot = loadShot(g.path("shots/saving.png"));
    ASSERT_TRUE(shot);
    EXPECT_TRUE(textAt(shot.get(), 0, "Couldn't save: read-only", 160, 114));
    EXPECT_TRUE(textAt(shot.get(), 0, "Not saved", 45, 210));
    shot = loadShot(g.path("shots/later.png"));
    ASSERT_TRUE(shot);
    EXPECT_FALSE(textAt(shot.get(), 0, "Couldn't save: read-only", 160, 114)) << "gone after 2 s";
    EXPECT_TRUE(textAt(shot.get(), 0, "Not saved", 45, 210));
    EXPECT_EQ(g.read("editorlevels/level0.tvl"), level);
    EXPECT_EQ(testutil::listDir(g.path("editorlevels")), std::vector<std::string>{"level0.tvl"})
        << "no temporary file left behind";
  }
}

// Quitting while the Check still searches a board that explodes: the search
// is cancelled, its answer never shown, and the game ends as asked.
TEST(EditorE2E, QuittingDuringACheckStopsTheSearch) {
  GameDir g;
  mkdir(g.path("editorlevels").c_str(), 0755);
  std::ifstream level(std::string(TAVRICK_FIXTURES) + "/levelsolve/shelves.tvl");
  std::stringstream text;
  text << level.rdbuf();
  g.write("editorlevels/level0.tvl", text.str());
  g.write("script.rpl", "3 R down\n4 R up\n8 QUIT\n");
  gameRun_t r = g.run({"--headless", "--fast", "--replay", g.path("script.rpl"), "--edit",
                       "editorlevels/level0.tvl", "--frames", "200"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Solver: a running search stopped"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("editorCheck();"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Ended at frame 8."), std::string::npos) << "the quit ends the run\n" << r.out;
}
