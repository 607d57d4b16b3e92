// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "platform/safefile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <vector>

using namespace testutil;

TEST(SafeFile, WritesReplacesAndLeavesNoTemporary) {
  ScratchDir tmp;
  mkdirs("sub");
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
    SCOPED_TRACE(c.path.substr(0, 20));
    EXPECT_EQ(writeFileAtomic(c.path, c.content), c.ok);
    if (c.ok) {
      EXPECT_EQ(readFile(c.path), c.content);
    }
  }
  EXPECT_EQ(listDir("."), (std::vector<std::string>{"new.txt", "sub"}));
  EXPECT_EQ(listDir("sub"), (std::vector<std::string>{std::string(255, 'n'), "x.bin"}));
}

TEST(SafeFile, NewFilesNeverReplaceAndReasonsAreNamed) {
  ScratchDir tmp;
  writeFile("mine.tvl", "the player's level");
  EXPECT_EQ(writeFileAtomicErr("mine.tvl", "a new level", WriteMode::NoReplace), EEXIST);
  EXPECT_EQ(readFile("mine.tvl"), "the player's level");
  EXPECT_EQ(writeFileAtomicErr("fresh.tvl", "a new level", WriteMode::NoReplace), 0);
  EXPECT_EQ(readFile("fresh.tvl"), "a new level");
  EXPECT_EQ(listDir("."), (std::vector<std::string>{"fresh.tvl", "mine.tvl"}));
  EXPECT_EQ(saveErrorText(EROFS), "read-only");
  EXPECT_EQ(saveErrorText(EACCES), "read-only");
  EXPECT_EQ(saveErrorText(ENOSPC), "disk full");
}

TEST(SafeFile, OnlyTheTemporariesOfDeadSavesAreRemoved) {
  ScratchDir tmp;
  // A process that has ended: its pid names a save that will never finish.
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), alive = std::to_string(getpid());
  const std::vector<std::string> names = {
      ".tmp-" + dead + "-0", ".tmp-" + dead + "-17", ".tmp-" + alive + "-3", ".tmp-" + dead,
      ".tmp-" + dead + "-1-2", ".tmp-x-1", "tmp-" + dead + "-1", "level0.tvl",
      ".tmp-" + dead + "-2.tvl"};
  for (const std::string& n : names)
    writeFile(n, "x");
  mkdirs(".tmp-" + dead + "-5");  // not a file: left alone
  EXPECT_EQ(removeStaleTempFiles("."), 2);
  std::vector<std::string> left = {".tmp-" + dead, ".tmp-" + dead + "-1-2", ".tmp-" + dead + "-2.tvl",
                                   ".tmp-" + dead + "-5", ".tmp-" + alive + "-3", ".tmp-x-1",
                                   "level0.tvl", "tmp-" + dead + "-1"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(listDir("."), left);
  EXPECT_EQ(removeStaleTempFiles("no such directory"), 0);
}

// Players keep configuration as links into a folder of their own: a save must
// change the linked file and leave every link in place.
TEST(SafeFile, SavesThroughSymlinksKeepTheLinks) {
  ScratchDir tmp;
  mkdirs("dotfiles");
  mkdirs("config");
  writeFile("dotfiles/settings.ini", "old\n");
  writeFile("dotfiles/chained.ini", "old\n");
  writeFile("dotfiles/locked.ini", "old\n");
  ASSERT_EQ(chmod("dotfiles/locked.ini", 0444), 0);
  struct Link {
    const char* at;
    const char* to;
  } links[] = {
      {"config/settings.ini", "../dotfiles/settings.ini"},    // relative
      {"config/absolute.ini", nullptr},                       // absolute, filled below
      {"config/middle.ini", "../dotfiles/chained.ini"},
      {"config/chain.ini", "middle.ini"},                     // a chain of two links
      {"config/dangling.ini", "../dotfiles/gone.ini"},
      {"config/locked.ini", "../dotfiles/locked.ini"},
      {"config/loop.ini", "loop.ini"},
  };
  const std::string absTarget = tmp.path() + "/dotfiles/settings.ini";
  for (const Link& l : links)
    ASSERT_EQ(symlink(l.to ? l.to : absTarget.c_str(), l.at), 0) << l.at;

  struct Case {
    std::string path;
    int err;
    std::string target;  // the file that must hold the content afterwards
  } cases[] = {
      {"config/settings.ini", 0, "dotfiles/settings.ini"},
      {"config/absolute.ini", 0, "dotfiles/settings.ini"},
      {"config/chain.ini", 0, "dotfiles/chained.ini"},
      {"config/dangling.ini", ENOENT, ""},
      {"config/locked.ini", EACCES, ""},
      {"config/loop.ini", ELOOP, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string content = "saved through " + c.path + "\n";
    EXPECT_EQ(writeFileAtomicErr(c.path, content), c.err);
    if (!c.err) {
      EXPECT_EQ(readFile(c.target), content);
    }
  }
  EXPECT_EQ(readFile("dotfiles/locked.ini"), "old\n");
  EXPECT_FALSE(exists("dotfiles/gone.ini"));
  // Every link is still a link, and no temporary file was left anywhere.
  for (const Link& l : links) {
    struct stat st;
    ASSERT_EQ(lstat(l.at, &st), 0) << l.at;
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << l.at;
  }
  EXPECT_EQ(listDir("dotfiles"),
            (std::vector<std::string>{"chained.ini", "locked.ini", "settings.ini"}));
  EXPECT_EQ(listDir("config").size(), std::size(links));
  // A new file never lands on a link, not even a dangling one.
  EXPECT_EQ(writeFileAtomicErr("config/dangling.ini", "x", WriteMode::NoReplace), EEXIST);
  EXPECT_FALSE(exists("dotfiles/gone.ini"));
}

TEST(SafeFile, ALinkIntoADirectoryTheGameCannotWriteChangesNothing) {
  ScratchDir tmp;
  writeFile("shut/settings.ini", "old\n");
  ASSERT_EQ(chmod("shut", 0555), 0);
  ASSERT_EQ(symlink("shut/settings.ini", "settings.ini"), 0);
  if (access("shut", W_OK) == 0) {
    chmod("shut", 0755);
    GTEST_SKIP() << "the superuser writes into any directory";
  }
  EXPECT_EQ(writeFileAtomicErr("settings.ini", "new\n"), EACCES);
  chmod("shut", 0755);
  EXPECT_EQ(readFile("shut/settings.ini"), "old\n");
  EXPECT_EQ(listDir("shut"), (std::vector<std::string>{"settings.ini"}));
}
