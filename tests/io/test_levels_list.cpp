// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "core/levels.h"
#include "io/levels_list.h"
#include "io/userfiles.h"

using namespace testutil;

namespace {

// lvl(i) is the path the user level list expects for index i; names() reads the level names in
// list order, with "-" for an entry without one.
class UserLevels : public testing::Test {
 protected:
  void SetUp() override { initUserPaths(); }
  std::string lvl(int i) { return getUserLevelDir() + "/level" + std::to_string(i) + ".tvl"; }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (listItem* it = userLevels()->next; it; it = it->next) {
      levelInfo_t* li = listData<levelInfo_t>(it);
      out.push_back(li->levelName ? *li->levelName : "-");
    }
    return out;
  }
  ScratchDir dir;
};

}  // namespace

// The list counts files from level0 upward and stops at the first missing number: {1, 2} gives 0,
// because level0 is absent, and {0, 1, 3} gives 2.
TEST_F(UserLevels, ListEndsAtTheFirstGap) {
  struct Case {
    std::vector<int> files;
    int want;
  } cases[] = {{{}, 0}, {{0}, 1}, {{1, 2}, 0}, {{0, 1, 3}, 2}, {{0, 1, 2, 3}, 4}};
  for (const Case& c : cases) {
    // The directory is shared between cases, so the files from the previous case are removed
    // first.
    for (int i = 0; i < 5; ++i) std::remove(lvl(i).c_str());
    for (int i : c.files) writeFile(lvl(i), levelText("levelname=n" + std::to_string(i) + "\n"));
    makeUserLevelList();
    EXPECT_EQ(getNumUserLevels(), c.want) << c.files.size() << " files";
    for (int i = 0; i < c.want; ++i) EXPECT_EQ(userLevelFile(i), lvl(i));
    // An index one past the count, or a negative index, yields no file.
    EXPECT_EQ(userLevelFile(c.want), std::nullopt);
    EXPECT_EQ(userLevelFile(-1), std::nullopt);
  }
}

// addUserLevel appends a path it does not know and leaves a known entry as it was.
TEST_F(UserLevels, NewLevelsAreAppendedAndKnownOnesKept) {
  for (int i : {0, 1, 3}) writeFile(lvl(i), levelText("levelname=n" + std::to_string(i) + "\n"));
  makeUserLevelList();
  ASSERT_EQ(getNumUserLevels(), 2);
  // The editor names its next level after the count: number 2.
  writeFile(lvl(2), levelText("levelname=n2\n"));
  EXPECT_EQ(captureStdout([this] { addUserLevel(lvl(2)); }), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"n0", "n1", "n2"}));

  // Saving level 0 again changes the file but not its entry.
  writeFile(lvl(0), levelText("levelname=renamed\n"));
  EXPECT_EQ(captureStdout([this] { addUserLevel(lvl(0)); }), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"n0", "n1", "n2"}));

  // A different spelling of the same path is a different entry (exact match).
  EXPECT_EQ(captureStdout([this] { addUserLevel("./" + lvl(1)); }), "");
  // Paths are compared as text, so "./" plus lvl(1) is a new entry: 3 + 1 = 4.
  EXPECT_EQ(getNumUserLevels(), 4);

  // Level 3 shows up only after a restart.
  makeUserLevelList();
  // A rebuild reads every file again, so the new name of level 0 and level 3 now appear.
  EXPECT_EQ(names(), (std::vector<std::string>{"renamed", "n1", "n2", "n3"}));
}

TEST_F(UserLevels, UnreadableSavedLevel) {
  writeFile(lvl(0), levelText(""));
  makeUserLevelList();
  writeFile(lvl(1), "levelname=no data block\n");
  const std::pair<std::string, std::string> cases[] = {
      {lvl(1), "   Warning: '" + lvl(1) + "' skipped: it has no [data] line, so it is no level.\n"},
      {lvl(7), ""},
      {"", ""},
  };
  for (const auto& [f, why] : cases) {
    // Each failure prints the shared error line after any warning, and the list keeps its single
    // entry.
    EXPECT_EQ(captureStdout([&f] { addUserLevel(f); }), why + "Strange error, couldn't open saved level.\n");
    EXPECT_EQ(getNumUserLevels(), 1);
  }
}
