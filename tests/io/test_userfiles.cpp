// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "io/player.h"
#include "io/userfiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {
// Runs a test inside a fresh temporary directory and returns afterwards.
class InTempDir : public ::testing::Test {
 protected:
  // Saves the current directory, creates a unique directory (mkdtemp replaces the XXXXXX) and
  // moves into it, so the relative paths initUserPaths uses land there.
  void SetUp() override {
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old = buf;
    std::string tmpl = ::testing::TempDir() + "tavrick-userfiles-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    // Returns to the saved directory before the temporary one is removed, so the process never
    // stands in a deleted directory.
    ASSERT_EQ(chdir(old.c_str()), 0);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  // Gives the permission bits of a directory, -1 if the path does not exist and -2 if it is not a
  // directory, so a failed check shows which of these it was.
  static int modeOf(const std::string& p) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0) return -1;
    return S_ISDIR(st.st_mode) ? static_cast<int>(st.st_mode & 07777) : -2;
  }
  std::string old, dir;
};
}  // namespace

TEST_F(InTempDir, CreatesMissingDirectoriesOwnerOnly) {
  mode_t oldMask = umask(0);  // the mode must come from us, not the umask
  initUserPaths();
  umask(oldMask);
  EXPECT_EQ(getConfigDir(), ".");
  EXPECT_EQ(getUserLevelDir(), "./editorlevels");
  EXPECT_EQ(getHighscoreDir(), "./highscores");
  // 0700 gives read, write and search to the owner alone.
  EXPECT_EQ(modeOf("editorlevels"), 0700);
  EXPECT_EQ(modeOf("highscores"), 0700);
}

TEST_F(InTempDir, LeavesExistingDirectoriesAndTheirFilesAlone) {
  ASSERT_EQ(mkdir("editorlevels", 0755), 0);
  // mkdir's mode is cut by the umask, so chmod sets exactly 0755 before the test checks that the
  // mode is left as it was.
  ASSERT_EQ(chmod("editorlevels", 0755), 0);
  FILE* f = std::fopen("editorlevels/level0.tvl", "w");
  ASSERT_NE(f, nullptr);
  std::fputs("keep me\n", f);
  std::fclose(f);
  initUserPaths();
  EXPECT_EQ(modeOf("editorlevels"), 0755);
  EXPECT_EQ(modeOf("highscores"), 0700);
  struct stat st;
  ASSERT_EQ(stat("editorlevels/level0.tvl", &st), 0);
  // 8 bytes is the length of "keep me\n": the file was neither truncated nor rewritten.
  EXPECT_EQ(st.st_size, 8);
}

// The installed game: settings under XDG_CONFIG_HOME, the rest under
// XDG_DATA_HOME, all owner-only, and nothing in the working directory.
TEST_F(InTempDir, InstalledGameUsesTheXdgDirectories) {
  // Both variables point inside the temporary directory, so the user's real directories are never
  // touched.
  setenv("XDG_CONFIG_HOME", (dir + "/conf").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir + "/share").c_str(), 1);
  // Running from an empty subdirectory lets the end of the test show that nothing was created in
  // the working directory.
  ASSERT_EQ(mkdir("run", 0755), 0);
  ASSERT_EQ(chdir("run"), 0);
  mode_t oldMask = umask(0);
  std::string err;
  bool ok = initUserPathsXdg(err);
  umask(oldMask);
  // Unset before the assertion below, so a failure does not leave them set for later tests.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(ok) << err;
  EXPECT_EQ(getConfigDir(), dir + "/conf/tavrick");
  EXPECT_EQ(getUserDataDir(), dir + "/share/tavrick");
  EXPECT_EQ(getHighscoreDir(), dir + "/share/tavrick/highscores");
  EXPECT_EQ(getUserLevelDir(), dir + "/share/tavrick/editorlevels");
  EXPECT_EQ(getUserPackDir(), dir + "/share/tavrick/packs");
  // conf did not exist before either; it too is created owner-only.
  for (const char* d : {"conf", "conf/tavrick", "share/tavrick", "share/tavrick/highscores",
                        "share/tavrick/editorlevels", "share/tavrick/packs"})
    EXPECT_EQ(modeOf(dir + "/" + d), 0700) << d;
  DIR* run = opendir(".");
  ASSERT_NE(run, nullptr);
  // Counts names not starting with '.', which leaves out . and .. as well.
  int entries = 0;
  while (dirent* e = readdir(run)) entries += e->d_name[0] != '.';
  closedir(run);
  EXPECT_EQ(entries, 0);
}

TEST(Player, InitPlayerClearsTheRunAndGivesThreeLives) {
  player_t* p = player();
  p->gameStarted = 1;
  p->inEditor = 1;
  p->level = 7;
  p->lives = 1;
  p->levelFile = "packs/x/levels/level7.tvl";
  p->hsEntry.score = 99;
  p->campStats.moves = 5;
  // Gives the name a value so the test can see initPlayer clear it.
  std::snprintf(p->campStats.name, sizeof p->campStats.name, "ABC");
  initPlayer();
  // player() hands back the same object before and after, so initPlayer resets it in place.
  EXPECT_EQ(p, player());
  EXPECT_EQ(p->gameStarted, 0);
  EXPECT_EQ(p->inEditor, 0);
  EXPECT_EQ(p->level, 0);
  EXPECT_EQ(p->lives, 3);
  EXPECT_TRUE(p->levelFile.empty());
  EXPECT_EQ(p->hsEntry.score, 0);
  EXPECT_EQ(p->campStats.moves, 0);
  EXPECT_EQ(p->campStats.name[0], '\0');
}
