// The editor and the level pictures through the real binary: --edit with a
// button script writes the level file byte for byte, --thumbnail and
// --dump-level-images write their pictures, and the options combine only in
// ways that make sense.

#include <string>
#include <vector>

#include "cli/cli.h"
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
  for (int f = 10; f <= 16; f += 2) script += press(f, "DOWN");
  script += press(18, "B") + press(30, "B") + press(40, "X") + press(50, "HELP1") + press(60, "HELP1");
  gameRun_t r = runScript(g, script, {35, 55, 75}, 80);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  SurfacePtr s = loadShot(g.path("shot35.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "Not saved", 45, 210)) << "a new level starts unsaved";
  EXPECT_TRUE(textAt(s.get(), 0, "./editorlevels/level0.tvl", 160, 230));
  EXPECT_FALSE(textAt(s.get(), 1, "Not Saved!", 160, 100));
  s = loadShot(g.path("shot55.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "Not Saved!", 160, 100)) << "the first exit press warns";
  EXPECT_TRUE(textAt(s.get(), 0, "Press Help2 to save the level.", 160, 130));
  s = loadShot(g.path("shot75.png"));
  // ("Create", under the cursor, blinks.)
  EXPECT_TRUE(textAt(s.get(), 0, "Exit", 160, 60)) << "the second one leaves for the list";
  EXPECT_FALSE(textAt(s.get(), 0, "Level 0", 160, 70));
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
  EXPECT_NE(r.out.find("No pack 'packs/no_such_pack'"), std::string::npos) << r.out;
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
