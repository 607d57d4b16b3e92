// SPDX-License-Identifier: GPL-3.0-or-later
// desktop.ini, the desktop game's own file, as the pad layout reads and
// writes it: only its pad.* keys, every other line kept as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/desktopini.h"
#include "io/padlayout.h"
#include "io/userfiles.h"
#include "platform/input.h"
#include "support/data_testutil.h"

using namespace testutil;

namespace {
class PadLayout : public testing::Test {
 protected:
  void SetUp() override {
    initUserPaths();
    initControls();
  }
  std::string file() { return readFile(desktopIniPath()); }
  ScratchDir dir;
};
}  // namespace

TEST_F(PadLayout, FileLinesOverTheDefaultsAndBadLinesReported) {
  writeFile(desktopIniPath(),
            "# my pad\nscale=3\npad.B=2\npad.A=-1\npad.L=9\npad.L=10\npad.JUMP=3\npad.X=abc\n"
            "pad.Y=256\npad.R= 5\nfullscreen=1\n");
  const std::string out = captureStdout([] { padLayoutLoad(); });
  struct {
    int ctrl, button;
  } want[] = {
      {CTRL_B, 2},  {CTRL_A, -1},     {CTRL_L, 10},     // a later line wins
      {CTRL_X, 2},  {CTRL_Y, 3},      {CTRL_R, 5},      // bad lines leave the default
      {CTRL_HELP1, 7}, {CTRL_HELP2, 6}, {CTRL_UP, -1},
  };
  for (auto w : want) EXPECT_EQ(inputPadButton(w.ctrl), w.button) << inputCtrlName(w.ctrl);
  for (const char* bad : {"pad.JUMP=3", "pad.X=abc", "pad.Y=256", "pad.R= 5"})
    EXPECT_NE(out.find(std::string("ignored '") + bad + "'"), std::string::npos) << bad << "\n" << out;
  EXPECT_EQ(out.find("scale"), std::string::npos) << "not a pad line: not ours to judge";
}

TEST_F(PadLayout, SavingAddsOnlyTheMissingPadLinesAndKeepsTheRest) {
  const std::string others = "# window\nscale=3\nno equals sign here\n\nfullscreen=0\npad.B=2\n";
  writeFile(desktopIniPath(), others);
  padLayoutLoad();
  padLayoutSave();
  EXPECT_EQ(file(), others + "pad.Y=3\npad.X=2\npad.A=1\npad.L=4\npad.R=5\npad.HELP1=7\npad.HELP2=6\n");
  // Nothing missing: the file is left alone.
  const std::string before = file();
  padLayoutSave();
  EXPECT_EQ(file(), before);
}

TEST_F(PadLayout, NoFileGivesTheDefaultsAndSavingWritesThem) {
  padLayoutLoad();
  EXPECT_EQ(inputPadButton(CTRL_B), 0);
  EXPECT_FALSE(exists(desktopIniPath())) << "reading must not create the file";
  padLayoutSave();
  EXPECT_EQ(file(), "pad.Y=3\npad.X=2\npad.A=1\npad.B=0\npad.L=4\npad.R=5\npad.HELP1=7\npad.HELP2=6\n");
}

TEST_F(PadLayout, AWriterReplacesItsOwnKeysInPlaceAndKeepsEveryOtherLine) {
  writeFile(desktopIniPath(), "a=1\n#a=commented\nscale=2\nb=x=y\nscale=4\n\ntail\n");
  ASSERT_TRUE(desktopIniWrite({{"scale", "3"}, {"new", "v\nsneaky=1"}}));
  EXPECT_EQ(file(), "a=1\n#a=commented\nscale=3\nb=x=y\n\ntail\nnew=v\n");
  auto m = desktopIniRead();
  EXPECT_EQ(m["b"], "x=y");
  EXPECT_EQ(m.count("sneaky"), 0u);
  EXPECT_EQ(m.count("#a"), 0u);
}

// A file there but unreadable is left alone: writing would drop the lines
// nobody could see.
TEST_F(PadLayout, AnUnreadableFileIsNeverWrittenOver) {
  writeFile(desktopIniPath(), "scale=2\npad.B=9\n");
  chmod(desktopIniPath().c_str(), 0);
  if (access(desktopIniPath().c_str(), R_OK) == 0) {
    chmod(desktopIniPath().c_str(), 0600);
    GTEST_SKIP() << "root reads any file";
  }
  EXPECT_FALSE(desktopIniWrite({{"fullscreen", "1"}}));
  chmod(desktopIniPath().c_str(), 0600);
  EXPECT_EQ(file(), "scale=2\npad.B=9\n");
}
