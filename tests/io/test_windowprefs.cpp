// SPDX-License-Identifier: GPL-3.0-or-later
// The window's scale and full-screen state in desktop.ini, beside the lines
// other modules keep there.
#include <gtest/gtest.h>

#include "io/desktopini.h"
#include "io/userfiles.h"
#include "io/windowprefs.h"
#include "platform/notice.h"
#include "platform/safefile.h"
#include "support/data_testutil.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace testutil;

TEST(WindowPrefs, RememberedBesideThePadLinesAndBadValuesIgnored) {
  ScratchDir dir;
  initUserPaths();
  EXPECT_EQ(windowPrefsLoad().scale, 0) << "no file: nothing remembered";
  writeFile(desktopIniPath(), "# mine\npad.A=5\nscale=2\npad.B=0\nfullscreen=1\n");
  windowPrefs_t p = windowPrefsLoad();
  EXPECT_EQ(p.scale, 2);
  EXPECT_TRUE(p.fullscreen);

  ASSERT_TRUE(windowPrefsSave(4, false));
  EXPECT_EQ(readFile(desktopIniPath()), "# mine\npad.A=5\nscale=4\npad.B=0\nfullscreen=0\n");

}

// Anything but a whole number in range is ignored with a word, never wrapped
// round into a window the player did not ask for.
TEST(WindowPrefs, NumbersAreWholeAndInRange) {
  ScratchDir dir;
  initUserPaths();
  struct Case {
    const char* file;
    int scale;
    bool fullscreen;
    bool warned;
  } cases[] = {
      {"scale=1\nfullscreen=0\n", 1, false, false},
      {"scale=16\nfullscreen=1\n", 16, true, false},
      {"scale=+3\n", 3, false, false},
      {"scale=0\n", 0, false, true},
      {"scale=-3\n", 0, false, true},
      {"scale=17\n", 0, false, true},
      {"scale=big\n", 0, false, true},
      {"scale=\n", 0, false, true},
      {"scale=2x\n", 0, false, true},
      {"scale= 2\n", 0, false, true},
      {"scale=0x2\n", 0, false, true},
      {"scale=4294967298\n", 0, false, true},  // 2 once wrapped to 32 bits
      {"scale=99999999999999999999999\n", 0, false, true},
      {"fullscreen=-1\n", 0, false, true},
      {"fullscreen=2\n", 0, false, true},
      {"fullscreen=yes\n", 0, false, true},
      {"fullscreen=4294967297\n", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeFile(desktopIniPath(), c.file);
    windowPrefs_t p;
    const std::string out = captureStdout([&p] { p = windowPrefsLoad(); });
    EXPECT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.fullscreen, c.fullscreen);
    EXPECT_EQ(out.find("Warning") != std::string::npos, c.warned) << out;
  }
}

// desktop.ini kept as a link into the player's dotfiles stays a link.
TEST(WindowPrefs, ALinkedFileIsWrittenThroughTheLink) {
  ScratchDir dir;
  initUserPaths();
  writeFile("dotfiles/desktop.ini", "# mine\npad.A=5\n");
  const std::string target = dir.path() + "/dotfiles/desktop.ini";
  ASSERT_EQ(symlink(target.c_str(), desktopIniPath().c_str()), 0);
  ASSERT_TRUE(windowPrefsSave(3, true));
  EXPECT_EQ(readFile(target), "# mine\npad.A=5\nscale=3\nfullscreen=1\n");
  struct stat st;
  ASSERT_EQ(lstat(desktopIniPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(windowPrefsLoad().scale, 3);

  // A link to nothing is told on screen and creates nothing.
  ASSERT_EQ(unlink(target.c_str()), 0);
  std::string out = captureStdout([] { EXPECT_FALSE(windowPrefsSave(2, false)); });
  EXPECT_NE(out.find("Couldn't write"), std::string::npos) << out;
  EXPECT_EQ(noticeText(), "Window settings not saved: " + saveErrorText(ENOENT));
  EXPECT_FALSE(exists(target));
  ASSERT_EQ(lstat(desktopIniPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}
