// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "io/mbrowse.h"

#include <dirent.h>

using namespace testutil;

namespace {

// Mirrors the fields of one file list item, so that whole lists can be compared and printed by
// gtest.
struct Entry {
  std::string fullName, name;
  int dir;
  bool operator==(const Entry& o) const {
    return fullName == o.fullName && name == o.name && dir == o.dir;
  }
};
std::ostream& operator<<(std::ostream& o, const Entry& e) {
  return o << "{" << e.fullName << ", " << e.name << ", " << e.dir << "}";
}

// Copies the process-wide file list in order, skipping its head item.
std::vector<Entry> listed() {
  std::vector<Entry> out;
  for (listItem* it = fileList()->next; it; it = it->next) {
    fileListItem_t* f = listData<fileListItem_t>(it);
    out.push_back({f->fullName, f->name, f->dir});
  }
  return out;
}

// Directory order is the file system's; the expectations follow it.
std::vector<std::string> rawOrder(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d)) out.push_back(e->d_name);
  closedir(d);
  return out;
}

}  // namespace

// Only lower-case .ogg and .mp3 names are listed, including a link to a file; upper-case, hidden,
// dangling and look-alike names are left out, and directories appear in brackets after the parent
// entry.
TEST(FileList, FilterAndDirectoryOrder) {
  ScratchDir tmp;
  for (const char* f : {"m/song.ogg", "m/SONG.OGG", "m/tune.mp3", "m/notes.txt", "m/.cache",
                        "m/ogg", "m/.ogg", "m/x.ogg.txt", "m/music/inner.ogg", "m/.hidden/a.ogg"})
    writeFile(f, "x");
  symlink("song.ogg", "m/link.mp3");
  symlink("nowhere", "m/dangling.ogg");

  fileListMake("m");
  std::vector<Entry> want = {{"m/..", "[..]", 1}};
  for (const std::string& n : rawOrder("m")) {
    if (n == "song.ogg" || n == "tune.mp3" || n == "link.mp3") want.push_back({"m/" + n, n, 0});
    if (n == "music") want.push_back({"m/music", "[music]", 1});
  }
  // The five entries are the parent, song.ogg, tune.mp3, link.mp3 and [music].
  EXPECT_EQ(want.size(), 5u);
  EXPECT_EQ(listed(), want);
}

TEST(FileList, ParentPathGrowsAndUnreadableFallsBackToDot) {
  ScratchDir tmp;
  writeFile("a/b/song.ogg", "x");
  fileListMake("a/b");
  // The parent entry's path is the listed path with "/.." appended and never simplified, so it
  // grows on each step up.
  fileListMake(listed()[0].fullName);
  EXPECT_EQ(listed()[0].fullName, "a/b/../..");
  // Listing "a/b/.." shows b again, under the grown path.
  EXPECT_EQ(listed()[1], (Entry{"a/b/../b", "[b]", 1}));
  fileListMake(listed()[0].fullName);
  EXPECT_EQ(listed()[0].fullName, "a/b/../../..");

  // A missing directory lists the names of "." that also exist below it.
  writeFile("a/only-in-a.ogg", "x");
  writeFile("both.ogg", "x");
  writeFile("a/both.ogg", "x");
  fileListMake("a/missing");
  EXPECT_EQ(listed(), (std::vector<Entry>{{"a/missing/..", "[..]", 1}}));
  // Listing a gives the parent, [b], only-in-a.ogg and both.ogg.
  fileListMake("a");  // readable: lists a itself
  EXPECT_EQ(listed().size(), 4u);
}

// The list is null before any listing and after each free, so freeing twice is allowed.
TEST(FileList, FreeTwiceAndNullBeforeFirst) {
  ScratchDir tmp;
  fileListFree();
  EXPECT_EQ(fileList(), nullptr);
  fileListMake(".");
  EXPECT_NE(fileList(), nullptr);
  fileListFree();
  EXPECT_EQ(fileList(), nullptr);
  fileListFree();
  EXPECT_EQ(fileList(), nullptr);
}

// The listing handles a full path over 511 bytes and a file name of 244 characters.
TEST(FileList, LongNamesAndPaths) {
  ScratchDir tmp;
  std::string deep = "d";
  for (int i = 0; i < 6; ++i) deep += "/" + std::string(120, 'a' + i);
  std::string longSong(240, 's');
  longSong += ".ogg";
  writeFile(deep + "/" + longSong, "x");
  fileListMake(deep);
  ASSERT_EQ(listed().size(), 2u);
  EXPECT_EQ(listed()[1], (Entry{deep + "/" + longSong, longSong, 0}));
  EXPECT_GT(listed()[1].fullName.size(), 511u);
}
