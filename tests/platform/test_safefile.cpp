// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "platform/safefile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

using namespace testutil;

// The cases run in order and share new.txt, so the second case replaces the first case's text with
// an empty file.
TEST(SafeFile, WritesReplacesAndLeavesNoTemporary) {
  ScratchDir tmp;
  mkdirs("sub");
  // A name of 255 characters, the usual limit for one name, must still save. The listing at the
  // end shows no temporary stayed beside it.
  std::string longName = "sub/" + std::string(255, 'n');
  struct Case {
    std::string path, content;
    bool ok;
  } cases[] = {
      {"new.txt", "hello\n", true},
      {"new.txt", "", true},  // replacing with nothing is a valid save
      {"sub/x.bin", std::string("\0\1\2", 3) + std::string(100000, 'z'), true},
      {longName, "longest name the file system takes", true},
      {"missing/dir/f", "x", false},
      {"sub", "a directory is not replaced", false},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters so the long name does not flood the trace.
    SCOPED_TRACE(c.path.substr(0, 20));
    EXPECT_EQ(writeFileAtomic(c.path, c.content), c.ok);
    if (c.ok) {
      EXPECT_EQ(readFile(c.path), c.content);
    }
  }
  // Only the saved files remain: no temporary is left behind, even from the two failed saves, and
  // no missing directory was created. The expected lists are in sorted order.
  EXPECT_EQ(listDir("."), (std::vector<std::string>{"new.txt", "sub"}));
  EXPECT_EQ(listDir("sub"), (std::vector<std::string>{std::string(255, 'n'), "x.bin"}));
}

TEST(SafeFile, NewFilesNeverReplaceAndReasonsAreNamed) {
  ScratchDir tmp;
  writeFile("mine.tvl", "the player's level");
  // NoReplace gives EEXIST for a file that is already there and leaves its content untouched;
  // success gives 0.
  EXPECT_EQ(writeFileAtomicErr("mine.tvl", "a new level", WriteMode::NoReplace), EEXIST);
  EXPECT_EQ(readFile("mine.tvl"), "the player's level");
  EXPECT_EQ(writeFileAtomicErr("fresh.tvl", "a new level", WriteMode::NoReplace), 0);
  EXPECT_EQ(readFile("fresh.tvl"), "a new level");
  EXPECT_EQ(listDir("."), (std::vector<std::string>{"fresh.tvl", "mine.tvl"}));
  // Both EROFS and EACCES read as "read-only" to the player.
  EXPECT_EQ(saveErrorText(EROFS), "read-only");
  EXPECT_EQ(saveErrorText(EACCES), "read-only");
  EXPECT_EQ(saveErrorText(ENOSPC), "disk full");
}

// Only regular files named exactly ".tmp-<pid>-<number>", whose pid belongs to no running process,
// are removed. Here those are the -0 and -17 files, hence 2.
TEST(SafeFile, OnlyTheTemporariesOfDeadSavesAreRemoved) {
  ScratchDir tmp;
  // A process that has ended: its pid names a save that will never finish.
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // Once reaped, the child's pid names no running process.
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), alive = std::to_string(getpid());
  const std::vector<std::string> names = {
      ".tmp-" + dead + "-0", ".tmp-" + dead + "-17", ".tmp-" + alive + "-3", ".tmp-" + dead,
      ".tmp-" + dead + "-1-2", ".tmp-x-1", "tmp-" + dead + "-1", "level0.tvl",
      ".tmp-" + dead + "-2.tvl"};
  for (const std::string& n : names)
    writeFile(n, "x");
  mkdirs(".tmp-" + dead + "-5");  // not a file: left alone
  // Left alone: a name with no counter or an extra part, a suffix after the counter, a pid that is
  // not a number, a name without the leading dot, a live pid, and a directory.
  EXPECT_EQ(removeStaleTempFiles("."), 2);
  std::vector<std::string> left = {".tmp-" + dead, ".tmp-" + dead + "-1-2", ".tmp-" + dead + "-2.tvl",
                                   ".tmp-" + dead + "-5", ".tmp-" + alive + "-3", ".tmp-x-1",
                                   "level0.tvl", "tmp-" + dead + "-1"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(listDir("."), left);
  // A directory that cannot be read removes nothing and counts 0.
  EXPECT_EQ(removeStaleTempFiles("no such directory"), 0);
}
