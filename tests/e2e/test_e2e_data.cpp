// SPDX-License-Identifier: GPL-3.0-or-later
// The real binary on the committed data: the pack registry's start-up lines
// and a start that writes nothing.
#include "support/data_testutil.h"
#include "support/tavrick_run.h"

#include <dirent.h>

#include <algorithm>

namespace {

// stat only checks that the file exists; tests that need the default pack skip when its first
// level is missing from the source tree.
bool defaultPackHasLevels() {
  struct stat st;
  return stat((std::string(TAVRICK_SOURCE_DIR) + "/packs/000_tavrick/levels/level0.tvl").c_str(),
              &st) == 0;
}

// Returns the part of s from the first from through the first to after it, both included, or "" if
// either is missing: between("xaYbZ", "a", "Z") gives "aYbZ".
std::string between(const std::string& s, const std::string& from, const std::string& to) {
  std::string::size_type a = s.find(from);
  if (a == std::string::npos) return "";
  std::string::size_type b = s.find(to, a);
  return b == std::string::npos ? "" : s.substr(a, b + to.size() - a);
}

}  // namespace

TEST(EndToEndData, FirstStartListsPacksSelectsTheDefaultAndWritesNothing) {
  if (!defaultPackHasLevels()) GTEST_SKIP() << "the default pack has no levels yet";
  GameDir g;
  gameRun_t r = g.run({"--headless", "--fast", "--frames", "30"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  EXPECT_NE(r.out.find("Loading settings...\nloadSetting():\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("statsInit(); Stats ready to be refreshed.\ninitPack();\n"
                       "Adding pack 'packs/000_tavrick'\n"),
            std::string::npos)
      << r.out;
  // The lines printed while packs are added, up to the summary line that starts with "initPack();
  // Added ".
  std::string packLines = between(r.out, "initPack();\n", "initPack(); Added ");
  EXPECT_EQ(packLines.find("Error"), std::string::npos) << packLines;
  EXPECT_EQ(packLines.find("Eror"), std::string::npos) << packLines;
  // The default "packdir" names no pack: the first run gets the default pack.
  EXPECT_NE(r.out.find("Applying settings..\n"
                       "packSet(); Selecting pack 0...\n"
                       "packSet(); Selected pack 'packs/000_tavrick' Loading stats..\n"
                       "packSet(); Stats loaded.\n"
                       "Setting Music...\n"),
            std::string::npos)
      << r.out;

  // After a first start the game directory holds exactly these entries, so no settings file was
  // written.
  EXPECT_EQ(testutil::listDir(g.dir()), (std::vector<std::string>{"data", "editorlevels", "highscores", "packs"}));
  EXPECT_TRUE(testutil::listDir(g.path("highscores")).empty());
  EXPECT_TRUE(testutil::listDir(g.path("editorlevels")).empty());
}

TEST(EndToEndData, RememberedPackAndExistingFilesAreLeftAlone) {
  if (!defaultPackHasLevels()) GTEST_SKIP() << "the default pack has no levels yet";
  GameDir g;
  const std::string settings =
      "soundvol=0\nmusicvol=0\npackdir=packs/000_tavrick\nplayername=Tess\nuploadstats=0\n";
  g.run({"--headless", "--fast", "--frames", "1"});  // makes the user directories
  g.write("settings.ini", settings);
  // A progress file with a level entry the pack may not have: still not rewritten.
  std::string hig("\1\0\0\0\2\0\0\0\0\0\0\0\0\0\0\0", 16);
  g.write("highscores/000_tavrick.hig", hig);
  gameRun_t r = g.run({"--headless", "--fast", "--frames", "30"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("packSet(); Selected pack 'packs/000_tavrick' Loading stats..\n"
                       "packSet(); Stats loaded.\n"),
            std::string::npos)
      << r.out;
  // Both files are compared byte for byte, so neither was rewritten by the run.
  EXPECT_EQ(g.read("settings.ini"), settings);
  EXPECT_EQ(g.read("highscores/000_tavrick.hig"), hig);
  EXPECT_EQ(testutil::listDir(g.path("highscores")), (std::vector<std::string>{"000_tavrick.hig"}));
}
