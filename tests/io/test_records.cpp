// SPDX-License-Identifier: GPL-3.0-or-later
// The player's level records beside the high scores: their text, and a
// records file that is missing, cut short, garbled or read-only costing
// nothing but itself.
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "io/pack.h"
#include "io/records.h"
#include "io/stats.h"
#include "io/userfiles.h"
#include "platform/notice.h"
#include "platform/safefile.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace testutil;

namespace {

// Each case feeds one text to recordsFromText. Judging by the cases, a readable text needs the
// `tavrick-records 1` heading, lines of a level and its pushes, and a closing `end` with nothing
// after it. Blank lines, `#` comments and carriage returns are allowed, and a later line for the
// same level replaces the earlier one.
TEST(RecordsText, WhatAFileMayHold) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    std::map<int, int> solved;
  } cases[] = {
      {"as written", "tavrick-records 1\n0 7\n12 30\nend\n", true, {{0, 7}, {12, 30}}},
      {"comments, blank lines and carriage returns", "tavrick-records 1\r\n# mine\n\n3 4\r\nend", true, {{3, 4}}},
      {"nothing solved yet", "tavrick-records 1\nend\n", true, {}},
      {"a later line for a level wins", "tavrick-records 1\n2 9\n2 5\nend\n", true, {{2, 5}}},
      {"empty", "", false, {}},
      {"another file altogether", "\x01\0\0\0\xff\xff\xff\xff", false, {}},
      {"cut off before its end", "tavrick-records 1\n0 7\n1 ", false, {}},
      {"a line that is no level and pushes", "tavrick-records 1\n0 seven\nend\n", false, {}},
      {"a negative level", "tavrick-records 1\n-1 7\nend\n", false, {}},
      {"pushes beyond an int", "tavrick-records 1\n1 99999999999\nend\n", false, {}},
      {"something after the end", "tavrick-records 1\nend\n4 4\n", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seeding the map with level 99 tests two things. A successful read must replace the map,
    // since no expected result holds 99. A failed read must leave it as it was.
    std::map<int, int> solved{{99, 1}};
    std::string err;
    EXPECT_EQ(recordsFromText(c.text, solved, err), c.ok) << err;
    if (c.ok) {
      EXPECT_EQ(solved, c.solved);
      std::map<int, int> again;
      // Each accepted result must survive a trip through recordsText and back unchanged.
      ASSERT_TRUE(recordsFromText(recordsText(solved), again, err)) << "written and read back";
      EXPECT_EQ(again, solved);
    } else {
      EXPECT_FALSE(err.empty());
      EXPECT_EQ(solved, (std::map<int, int>{{99, 1}})) << "a broken text leaves the records as they were";
    }
  }
}

// Makes a ten-level pack current through packState()->cp before the stats start up. TearDown
// clears that pointer because `pack` dies with the fixture.
class Records : public testing::Test {
 protected:
  void SetUp() override {
    initUserPaths();
    pack.path = "packs/mypack";
    pack.name = "My Pack";
    pack.numLevels = 10;
    packState()->cp = &pack;
    captureStdout([] { statsInit(); });
  }
  void TearDown() override { packState()->cp = nullptr; }
  // The pack made current as the game does it: its scores, then its records.
  std::string load() {
    // Clearing the notice first means noticeText afterwards shows only what this load reported.
    noticeShow("", 0);
    return captureStdout([] {
      statsLoad();
      recordsLoad();
    });
  }
  // The records file is named after the last part of the pack's path, so `packs/mypack` gives
  // `mypack.records`, next to `mypack.hig` in the high-score directory.
  std::string recs() { return getHighscoreDir() + "/mypack.records"; }
  std::string hig() { return getHighscoreDir() + "/mypack.hig"; }
  ScratchDir dir;
  packInfoType pack;
};

}  // namespace

TEST_F(Records, AMissingFileStartsEmptyAndAWinIsWrittenBesideTheScores) {
  EXPECT_EQ(load().find("records"), std::string::npos) << "no level solved yet: nothing to say";
  EXPECT_EQ(recordsPath(), recs());
  EXPECT_EQ(recordsLastSolved(), -1);
  EXPECT_FALSE(recordOf(3).solved);

  // Three wins on level 3 with 9, 7 and 8 pushes, then one on level 1. Only 7 is kept for level 3,
  // and the written text matches recordsText of the map.
  captureStdout([] { recordsSubmitWin(3, 9); });
  captureStdout([] { recordsSubmitWin(3, 7); });
  captureStdout([] { recordsSubmitWin(3, 8); });
  captureStdout([] { recordsSubmitWin(1, 4); });
  EXPECT_EQ(readFile(recs()), recordsText({{1, 4}, {3, 7}})) << "the fewest pushes are kept";

  load();
  EXPECT_TRUE(recordOf(3).solved);
  EXPECT_EQ(recordOf(3).pushes, 7);

  // Gone again (or never written beside the scores of an older game): a
  // fresh start, quietly, and the scores are read as ever.
  stats()->progress = 6;
  // The progress is saved to the scores file before the records file is removed. The reload can
  // then show that the scores are still read without it.
  captureStdout([] { statsSave(); });
  std::remove(recs().c_str());
  EXPECT_EQ(load().find("records"), std::string::npos);
  EXPECT_EQ(recordsLastSolved(), -1);
  EXPECT_EQ(stats()->progress, 6);
}

// A broken records file is said, read as empty and replaced at the next win;
// the pack's progress and scores read as ever.
TEST_F(Records, ABrokenFileStartsEmptyAndTakesNothingElseWithIt) {
  // Three ways a records file can be broken: cut off mid-line, bytes of another kind of file, and
  // nothing at all.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", "tavrick-records 1\n0 7\n3 1"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    stats()->progress = 4;
    captureStdout([] { statsSave(); });
    // A snapshot of the scores file, to show that a broken records load leaves it byte for byte
    // alone.
    const std::string scores = readFile(hig());
    writeFile(recs(), c.text);

    const std::string out = load();
    EXPECT_NE(out.find("the level records start afresh"), std::string::npos) << out;
    EXPECT_EQ(noticeText(), "Level records unreadable: starting afresh");
    EXPECT_EQ(recordsLastSolved(), -1);
    EXPECT_EQ(stats()->progress, 4) << "the progress is the scores file's";
    EXPECT_EQ(readFile(hig()), scores);

    // The next win writes a fresh records file holding only that win, not anything kept from the
    // broken one.
    captureStdout([] { recordsSubmitWin(2, 5); });
    EXPECT_EQ(readFile(recs()), recordsText({{2, 5}}));
  }
}

TEST_F(Records, AReadOnlyFileIsReadButNotReplaced) {
  load();
  captureStdout([] { recordsSubmitWin(0, 6); });
  const std::string before = readFile(recs());
  // With the file read-only, a load still reads it, but a save cannot replace it.
  ASSERT_EQ(chmod(recs().c_str(), 0444), 0);
  load();
  EXPECT_EQ(recordOf(0).pushes, 6);

  // The better record of 3 pushes fails to save. It is reported on stdout and as a notice carrying
  // the EACCES text, and it is kept in memory for this run.
  const std::string out = captureStdout([] { recordsSubmitWin(0, 3); });
  EXPECT_NE(out.find("couldn't write"), std::string::npos) << out;
  EXPECT_EQ(noticeText(), "Level records not saved: " + saveErrorText(EACCES));
  EXPECT_EQ(readFile(recs()), before);
  EXPECT_EQ(recordOf(0).pushes, 3) << "the record stays in play for this run";

  // The scores beside it are still written.
  stats()->progress = 2;
  captureStdout([] { statsSave(); });
  load();
  EXPECT_EQ(stats()->progress, 2);
  // Giving write permission back lets the scratch directory be cleaned up.
  chmod(recs().c_str(), 0644);
}

TEST_F(Records, ASymlinkedFileStaysALink) {
  load();
  const std::string target = getHighscoreDir() + "/elsewhere.txt";
  writeFile(target, recordsText({{5, 5}}));
  // The link target is relative, so it resolves inside the high-score directory itself.
  ASSERT_EQ(symlink("elsewhere.txt", recs().c_str()), 0);
  load();
  EXPECT_EQ(recordOf(5).pushes, 5);
  // After a win, lstat shows the path is still a link, and the new record has been added to the
  // target's text.
  captureStdout([] { recordsSubmitWin(6, 2); });
  struct stat st;
  ASSERT_EQ(lstat(recs().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readFile(target), recordsText({{5, 5}, {6, 2}}));
}
