// SPDX-License-Identifier: GPL-3.0-or-later
// The window's scale and full-screen state in desktop.ini, beside the lines
// other modules keep there.
#include <gtest/gtest.h>

#include "io/desktopini.h"
#include "io/userfiles.h"
#include "io/windowprefs.h"
#include "support/data_testutil.h"

using namespace testutil;

TEST(WindowPrefs, RememberedBesideThePadLinesAndBadValuesIgnored) {
  ScratchDir dir;
  initUserPaths();
  // With no desktop.ini yet, scale 0 stands for "nothing remembered".
  EXPECT_EQ(windowPrefsLoad().scale, 0) << "no file: nothing remembered";
  writeFile(desktopIniPath(), "# mine\npad.A=5\nscale=2\npad.B=0\nfullscreen=1\n");
  windowPrefs_t p = windowPrefsLoad();
  EXPECT_EQ(p.scale, 2);
  EXPECT_TRUE(p.fullscreen);

  // The save changes only the scale and fullscreen lines in place, keeping the comment, the pad
  // lines and their order.
  ASSERT_TRUE(windowPrefsSave(4, false));
  EXPECT_EQ(readFile(desktopIniPath()), "# mine\npad.A=5\nscale=4\npad.B=0\nfullscreen=0\n");

  // Zero, a negative value, 17 and text all load as 0.
  for (const char* bad : {"scale=0\n", "scale=-3\n", "scale=17\n", "scale=big\n"}) {
    writeFile(desktopIniPath(), bad);
    EXPECT_EQ(windowPrefsLoad().scale, 0) << bad;
  }
}
