// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a real X window (a virtual server, driven by xdotool): see
// xvfb_desktop.sh beside this file. Skipped where Xvfb or xdotool is missing.
#include "support/tavrick_run.h"

#include <gtest/gtest.h>

TEST(E2EDesktop, WindowSizeScreenshotsAndMenusInARealWindow) {
  GameDir g;
  gameRun_t r = g.runRaw({"bash", std::string(TAVRICK_SOURCE_DIR) + "/tests/e2e/xvfb_desktop.sh",
                          TAVRICK_BINARY, g.dir()});
  if (r.status == 77) GTEST_SKIP() << "needs Xvfb and xdotool (TAVRICK_TEST_PACKAGES=1 scripts/deps.sh)";
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}
