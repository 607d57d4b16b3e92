// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "io/pack.h"
#include "io/player.h"
#include "io/stats.h"
#include "io/userfiles.h"
#include "platform/notice.h"
#include "platform/safefile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace testutil;

namespace {

// The file as laid out byte by byte: little-endian int32 fields, 32-byte
// records of a 12-byte name and five int32, no padding anywhere.
struct Rec {
  // Kept as a std::string so records compare by value; rec() pads a shorter name or cuts a longer
  // one to the 12 bytes stored.
  std::string name;
  int32_t levelNum, score, time, moves, combos;
};
// Builds a file image field by field: each call appends to b and returns *this, so the calls chain
// in file order.
struct Bytes {
  std::string b;
  Bytes& i32(int32_t v) {
    // The value is cast to unsigned first so the shifts are well defined for negative input; -1,
    // for example, appends four 0xff bytes, and INT32_MIN appends 00 00 00 80.
    uint32_t u = static_cast<uint32_t>(v);
    b += char(u & 0xff);
    b += char((u >> 8) & 0xff);
    b += char((u >> 16) & 0xff);
    b += char((u >> 24) & 0xff);
    return *this;
  }
  Bytes& rec(const Rec& r) {
    std::string n = r.name;
    // resize pads a short name with NUL bytes and cuts a long one, so every record comes out at
    // exactly 12 + 5 * 4 = 32 bytes.
    n.resize(12, '\0');
    b += n;
    return i32(r.levelNum).i32(r.score).i32(r.time).i32(r.moves).i32(r.combos);
  }
};

// The record the tests expect for a level the file says nothing about: no name, score 0, time and
// moves 9999, combos 0.
Rec fresh(int i) { return {"", i, 0, 9999, 9999, 0}; }

// The name is read through hsName, so a stored name with no terminator still compares as all
// twelve of its characters.
Rec asRec(const hsEntry_t& e) { return {hsName(e), e.levelNum, e.score, e.time, e.moves, e.combos}; }
bool operator==(const Rec& a, const Rec& b) {
  return a.name == b.name && a.levelNum == b.levelNum && a.score == b.score && a.time == b.time &&
         a.moves == b.moves && a.combos == b.combos;
}
// Lets gtest print a Rec, or a vector of them, when an EXPECT_EQ on records fails.
std::ostream& operator<<(std::ostream& o, const Rec& r) {
  return o << "{'" << r.name << "' " << r.levelNum << " " << r.score << " " << r.time << " "
           << r.moves << " " << r.combos << "}";
}

std::vector<Rec> entries(listItem* l) {
  std::vector<Rec> out;
  // Starts at l->next, so the list head itself is never read as an entry.
  for (listItem* it = l->next; it; it = it->next) out.push_back(asRec(*listData<hsEntry_t>(it)));
  return out;
}

hsEntry_t entry(const Rec& r) {
  // Value-initialised, so any member not assigned below, including unused name bytes, starts at
  // zero.
  hsEntry_t e{};
  hsSetName(e, r.name);
  e.levelNum = r.levelNum;
  e.score = r.score;
  e.time = r.time;
  e.moves = r.moves;
  e.combos = r.combos;
  return e;
}

// Every test runs with one current pack whose path is packs/mypack, so its stats file is
// mypack.hig in the high-score directory.
class Stats : public testing::Test {
 protected:
  void SetUp() override {
    // dir is a member and is built before SetUp runs, so the directories created here go into the
    // scratch directory.
    initUserPaths();
    pack.path = "packs/mypack";
    pack.name = "My Pack";
    // statsLoad and statsSave find the pack through this pointer into the fixture; TearDown clears
    // it so that no later test sees a pointer to a destroyed member.
    packState()->cp = &pack;
    captureStdout([] { statsInit(); });
  }
  void TearDown() override { packState()->cp = nullptr; }
  // Makes the test pack current with n levels and loads its file.
  std::string load(int n) {
    // numLevels alone decides how many level records statsLoad builds, whatever count the file
    // holds.
    pack.numLevels = n;
    return captureStdout([] { statsLoad(); });
  }
  // The path statsLoad is expected to derive: the last component of pack.path, plus .hig.
  std::string hig() { return getHighscoreDir() + "/mypack.hig"; }
  void setTable(const std::vector<int>& scores) {
    // Appends in the given order without sorting, so callers pass scores highest first, the order
    // the table keeps.
    for (int s : scores) listAddData(stats()->packHsTable, new hsEntry_t(entry({"x", 1, s, 1, 1, 1})));
  }
  std::vector<int> tableScores() {
    std::vector<int> out;
    for (const Rec& r : entries(stats()->packHsTable)) out.push_back(r.score);
    return out;
  }
  ScratchDir dir;
  packInfoType pack;
};

}  // namespace

TEST_F(Stats, FreshPackAndNothingWritten) {
  // Before any load, progress is 0 and there is no file name.
  EXPECT_EQ(captureStdout([] { statsInit(); }), "statsInit(); Stats ready to be refreshed.\n");
  EXPECT_EQ(stats()->progress, 0);
  EXPECT_TRUE(stats()->hsFn.empty());
  // A missing file is not reported. It gives progress -1, one fresh record for each level numbered
  // 0..n-1, and an empty table.
  EXPECT_EQ(load(3), "");
  EXPECT_EQ(stats()->progress, -1);
  EXPECT_EQ(entries(stats()->levelStats), (std::vector<Rec>{fresh(0), fresh(1), fresh(2)}));
  EXPECT_EQ(listSize(stats()->packHsTable), 0);
  EXPECT_EQ(stats()->hsFn, hig());
  // Loading never creates the file; only statsSave writes it.
  EXPECT_TRUE(listDir(getHighscoreDir()).empty());
}

TEST_F(Stats, SaveWithoutPackIsRefused) {
  packState()->cp = nullptr;
  // With no current pack, load leaves hsFn empty, and that empty name is what makes statsSave
  // refuse.
  load(0);
  EXPECT_EQ(captureStdout([] { statsSave(); }),
            "statsSave(); Fatal error; Called to save stats, but there's no filename to save.\n");
  EXPECT_TRUE(listDir(getHighscoreDir()).empty());
}

TEST_F(Stats, FileLayoutByteForByteAndBack) {
  load(3);
  stats()->progress = 1;
  // The values cover a negative score, combos beyond 16 bits and a level left fresh.
  Rec lv[] = {{"", 0, 1500, 61, 12, 2}, {"", 1, 700, 9999, 9999, 0}, {"", 2, -5, 0, 1, 70000}};
  for (int i = 0; i < 3; ++i) *listGet<hsEntry_t>(stats()->levelStats, i) = entry(lv[i]);
  Rec tab[] = {{"abcdefghij", 2, 9000, 400, 90, 5}, {"Bo", 0, 1000, 20, 3, 0}};
  for (const Rec& r : tab) listAddData(stats()->packHsTable, new hsEntry_t(entry(r)));
  EXPECT_EQ(captureStdout([] { statsSave(); }), "");

  Bytes want;
  // Header: version 1, progress 1, three level records, two table records. After it come the level
  // records and then the table records.
  want.i32(1).i32(1).i32(3).i32(2);
  for (const Rec& r : lv) want.rec(r);
  for (const Rec& r : tab) want.rec(r);
  // A 16-byte header plus five 32-byte records is 176 bytes.
  ASSERT_EQ(want.b.size(), 16u + 5 * 32);
  EXPECT_EQ(readFile(hig()), want.b);

  // Reading the file back restores exactly what was saved.
  EXPECT_EQ(load(3), "");
  EXPECT_EQ(stats()->progress, 1);
  EXPECT_EQ(entries(stats()->levelStats), (std::vector<Rec>{lv[0], lv[1], lv[2]}));
  EXPECT_EQ(entries(stats()->packHsTable), (std::vector<Rec>{tab[0], tab[1]}));
}

TEST_F(Stats, FileNameIsTheLastPathComponent) {
  // Only the part after the last '/' names the file, kept as written, digits and underscore
  // included.
  pack.path = "packs/000_tavrick";
  load(1);
  EXPECT_EQ(stats()->hsFn, getHighscoreDir() + "/000_tavrick.hig");
}

TEST_F(Stats, WrongVersionIsIgnoredThenReplaced) {
  // Header: version 2, progress 4, one level record, no table records.
  writeFile(hig(), Bytes().i32(2).i32(4).i32(1).i32(0).rec({"", 0, 50, 5, 5, 5}).b);
  // The whole file is ignored, its level record included, and the message names the file and both
  // versions.
  EXPECT_EQ(load(2), "File '" + hig() + "' is version 2 but current version is 1, delete the file.\n");
  EXPECT_EQ(stats()->progress, -1);
  EXPECT_EQ(entries(stats()->levelStats), (std::vector<Rec>{fresh(0), fresh(1)}));
  captureStdout([] { statsSave(); });
  // The save overwrites it as version 1, with progress -1 and the two fresh records.
  EXPECT_EQ(readFile(hig()), Bytes().i32(1).i32(-1).i32(2).i32(0).rec(fresh(0)).rec(fresh(1)).b);
}

TEST_F(Stats, LevelCountChangedSinceTheFileWasWritten) {
  Rec r0{"", 0, 10, 10, 10, 10}, r1{"", 1, 11, 11, 11, 11}, r2{"", 2, 12, 12, 12, 12};
  Rec r4{"", 4, 14, 14, 14, 14};
  // Records are matched by their level number, not by their position.
  writeFile(hig(), Bytes().i32(1).i32(4).i32(4).i32(0).rec(r4).rec(r2).rec(r0).rec(r1).b);

  // The file's records fill levels 4, 2, 0 and 1 by their own levelNum. Levels 3 and 5 are absent
  // from the file, so they come out fresh.
  EXPECT_EQ(load(6), "") << "more levels than the file holds";
  EXPECT_EQ(entries(stats()->levelStats), (std::vector<Rec>{r0, r1, r2, fresh(3), r4, fresh(5)}));

  EXPECT_EQ(load(2), "") << "fewer levels than the file holds";
  EXPECT_EQ(entries(stats()->levelStats), (std::vector<Rec>{r0, r1}));
  // Records for levels 2 and 4 lie past the pack's two levels and are dropped, but progress 4 is
  // kept as read.
  EXPECT_EQ(stats()->progress, 4);
  captureStdout([] { statsSave(); });
  // The rewrite holds only the pack's two records, so the dropped ones are gone from disk.
  EXPECT_EQ(readFile(hig()), Bytes().i32(1).i32(4).i32(2).i32(0).rec(r0).rec(r1).b);
}

TEST_F(Stats, TruncatedAndHostileFiles) {
  const std::string shortMsg = "ends before the entries it promises";
  Rec a{"", 0, 5, 6, 7, 8}, t{"Top", 3, 5000, 1, 2, 3};
  // A complete one-level file: header (version 1, progress 0, one level record, one table record),
  // then a and t, 16 + 2 * 32 = 80 bytes. The half-record cases cut it at 32 and 79 bytes.
  std::string full = Bytes().i32(1).i32(0).i32(1).i32(1).rec(a).rec(t).b;
  std::vector<Rec> twelve;
  Bytes many;
  // Twelve table records and no level records; the scores run from 10000 down to 9989, already in
  // table order.
  many.i32(1).i32(0).i32(0).i32(12);
  for (int i = 0; i < 12; ++i) {
    twelve.push_back({"n" + std::to_string(i), i, 10000 - i, 1, 1, 1});
    many.rec(twelve.back());
  }
  // Each row gives the state after load(1): progress, level records, table size, and part of the
  // printed message. The rows show that records read in full before the file ends are kept, and
  // that progress is taken from a header once it has been read.
  struct Case {
    const char* what;
    std::string file;
    // As the rows show, a stored progress of INT32_MAX comes back as 999999 and INT32_MIN comes
    // back as -1.
    int progress;
    std::vector<Rec> levels;
    size_t table;
    const char* message;  // expected part of the output, "" for none
  } cases[] = {
      {"empty file", "", -1, {fresh(0)}, 0, "too short to hold its header"},
      {"three bytes", "\x01\0\0", -1, {fresh(0)}, 0, "too short to hold its header"},
      {"version and progress only", Bytes().i32(1).i32(0).b, 0, {fresh(0)}, 0, shortMsg.c_str()},
      {"counts promise more than there is", Bytes().i32(1).i32(0).i32(3).i32(9).rec(a).b, 0, {a}, 0,
       shortMsg.c_str()},
      {"half a level record", full.substr(0, 16 + 16), 0, {fresh(0)}, 0, shortMsg.c_str()},
      {"half a table record", full.substr(0, full.size() - 1), 0, {a}, 0, shortMsg.c_str()},
      {"complete file", full, 0, {a}, 1, ""},
      {"negative counts", Bytes().i32(1).i32(0).i32(-1).i32(INT32_MIN).rec(a).b, 0, {fresh(0)}, 0,
       "negative number of entries"},
      {"huge counts", Bytes().i32(1).i32(0).i32(INT32_MAX).i32(INT32_MAX).rec(a).b, 0, {a}, 0,
       shortMsg.c_str()},
      {"level numbers outside the pack",
       Bytes().i32(1).i32(0).i32(3).i32(0).rec({"", -1, 1, 1, 1, 1}).rec({"", INT32_MAX, 1, 1, 1, 1})
           .rec({"", INT32_MIN, 1, 1, 1, 1}).b,
       0, {fresh(0)}, 0, ""},
      // Progress is kept within what "progress + 1" can take.
      {"progress INT_MAX", Bytes().i32(1).i32(INT32_MAX).i32(0).i32(0).b, 999999, {fresh(0)}, 0, ""},
      {"progress INT_MIN", Bytes().i32(1).i32(INT32_MIN).i32(0).i32(0).b, -1, {fresh(0)}, 0, ""},
      {"more than ten high scores", many.b, 0, {fresh(0)}, 10, "more than 10 high scores"},
  };
  // All cases share one fixture. Each writeFile replaces the file and load(1) rebuilds the whole
  // state, so no case inherits the table or levels of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(hig(), c.file);
    std::string out = load(1);
    // An empty message means nothing may be printed. Otherwise only the fragment is looked for,
    // because the full text also carries the file path.
    if (*c.message)
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    else
      EXPECT_EQ(out, "");
    EXPECT_EQ(stats()->progress, c.progress);
    EXPECT_EQ(entries(stats()->levelStats), c.levels);
    EXPECT_EQ(static_cast<size_t>(listSize(stats()->packHsTable)), c.table);
  }
  // After the last case the table holds the first ten records in file order; n10 and n11, scoring
  // 9990 and 9989, were dropped.
  EXPECT_EQ(entries(stats()->packHsTable), std::vector<Rec>(twelve.begin(), twelve.begin() + 10));
}

TEST_F(Stats, NameWithoutTerminatorIsReadAndDrawnSafely) {
  std::string b = Bytes().i32(1).i32(0).i32(0).i32(1).rec({"", 0, 3000, 65, 1, 1}).b;
  // Offset 16 is just past the header, where the only table record's 12 name bytes start; they
  // become twelve letters with no NUL.
  b.replace(16, 12, "ABCDEFGHIJKL");
  writeFile(hig(), b);
  load(1);
  const hsEntry_t* e = listGet<hsEntry_t>(stats()->packHsTable, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(hsName(*e), "ABCDEFGHIJKL");
  // Place 1, the name cut to its 10-character column, and 65 seconds shown as 1:05.
  EXPECT_EQ(statsHsLine(*e), " 1 ABCDEFGHIJ  3000  1:05   1  1") << "the name is cut to its column";
  captureStdout([] { statsSave(); });
  std::string now = readFile(hig());
  ASSERT_GE(now.size(), 32u);
  // The last 32 bytes of the rewrite are the table record, and they must equal the 32 bytes placed
  // at offset 16.
  EXPECT_EQ(now.substr(now.size() - 32), b.substr(16)) << "stored bytes are kept as they were";
}

TEST_F(Stats, SubmitBestFieldByField) {
  load(8);
  stats()->progress = 5;
  *listGet<hsEntry_t>(stats()->levelStats, 3) = entry({"", 3, 100, 50, 30, 2});
  player_t* p = player();
  initPlayer();
  p->level = 3;
  p->campStats = entry({"", 0, 1000, 10, 10, 10});
  p->hsEntry = entry({"", 3, 90, 0, 35, 3});
  // The played time is counted in whole seconds, rounded down, so 40999 ms becomes a time of 40.
  p->playedMs = 40999;

  EXPECT_EQ(captureStdout([] { statsSubmitBest(); }), "");
  ASSERT_EQ(stats()->cl, listGet<hsEntry_t>(stats()->levelStats, 3));
  // Stored score/time/moves/combos 100/50/30/2 against the run's 90/40/35/3. Higher score and
  // combos win, lower time and moves win: 100/40/30/3.
  EXPECT_EQ(asRec(*stats()->cl), (Rec{"", 3, 100, 40, 30, 3})) << "each field improves on its own";
  EXPECT_EQ(p->hsEntry.time, 40);
  // campStats adds the run to what it holds (1000+90, 10+40, 10+35, 10+3) and takes the level just
  // played as its levelNum.
  EXPECT_EQ(asRec(p->campStats), (Rec{"", 3, 1090, 50, 45, 13}));
  EXPECT_EQ(stats()->progress, 5) << "winning level 3 keeps progress 5";

  // Ties change nothing; level 6 moves the progress on; the file follows.
  p->level = 6;
  // Level 6 is still fresh, and every field ties with it (9999000 ms is 9999 s), so the record
  // stays fresh while progress moves on to 6.
  p->hsEntry = entry({"", 6, 0, 0, 9999, 0});
  p->playedMs = 9999000;
  captureStdout([] { statsSubmitBest(); });
  EXPECT_EQ(asRec(*stats()->cl), fresh(6));
  EXPECT_EQ(stats()->progress, 6);
  EXPECT_EQ(p->campStats.levelNum, 6);
  // Reloading shows the submission also wrote the file: the new progress and the improved level 3
  // record both come back.
  load(8);
  EXPECT_EQ(stats()->progress, 6);
  EXPECT_EQ(asRec(*listGet<hsEntry_t>(stats()->levelStats, 3)), (Rec{"", 3, 100, 40, 30, 3}));
}

TEST_F(Stats, SetLevelOutsideThePack) {
  load(2);
  // Below 0, equal to numLevels, or far past it: each leaves cl null.
  for (int l : {-1, 2, 1000}) {
    statsSetLevel(l);
    EXPECT_EQ(stats()->cl, nullptr) << l;
  }
  statsSetLevel(1);
  EXPECT_EQ(stats()->cl, listGet<hsEntry_t>(stats()->levelStats, 1));
}

TEST_F(Stats, IsHighScorePlaces) {
  // place is 1-based, and 0 means no place. Per the rows: a score under 1000 never places; an
  // equal score ranks below the one already there (3000 ties to place 3); a full table of ten must
  // be beaten at its last entry, while a table of nine still has place 10 free.
  struct Case {
    std::vector<int> table;
    int score;
    int place;
  } cases[] = {
      {{}, 999, 0},
      {{}, 1000, 1},
      {{5000, 3000, 2000}, 3000, 3},
      {{5000, 3000, 2000}, 6000, 1},
      {{5000, 3000, 2000}, 1500, 4},
      {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 999, 0},
      {{10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500}, 1600, 10},
      {{10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500}, 1500, 0},
      {{10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000}, 1500, 10},
  };
  for (const Case& c : cases) {
    // load(1) empties the table before each case, so setTable starts from nothing.
    load(1);
    setTable(c.table);
    // statsIsHighScore reads the score from the player's campaign stats; it takes no argument.
    player()->campStats.score = c.score;
    EXPECT_EQ(statsIsHighScore(), c.place) << "score " << c.score << " table of " << c.table.size();
  }
}

TEST_F(Stats, SaveHighScoreInsertsTrimsWritesAndResets) {
  load(1);
  setTable({10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500});
  initPlayer();
  player()->campStats = entry({"Zed", 4, 4500, 100, 50, 5});
  player()->lives = 1;
  captureStdout([] { statsSaveHighScore(); });
  // 4500 goes in after 5000 at index 6, and 1500 falls off the end so that ten remain.
  EXPECT_EQ(tableScores(), (std::vector<int>{10000, 9000, 8000, 7000, 6000, 5000, 4500, 4000, 3000, 2000}));
  EXPECT_EQ(asRec(*listGet<hsEntry_t>(stats()->packHsTable, 6)), (Rec{"Zed", 4, 4500, 100, 50, 5}));
  // Saving also ends the run: lives go back to 3 and the campaign score back to 0.
  EXPECT_EQ(player()->lives, 3);
  EXPECT_EQ(player()->campStats.score, 0);
  // The same ten come back from disk, so the table was written.
  load(1);
  EXPECT_EQ(tableScores(), (std::vector<int>{10000, 9000, 8000, 7000, 6000, 5000, 4500, 4000, 3000, 2000}));

  // Not better than the last: nothing changes, the file is still written.
  player()->campStats = entry({"Low", 0, 1999, 1, 1, 1});
  captureStdout([] { statsSaveHighScore(); });
  EXPECT_EQ(tableScores(), (std::vector<int>{10000, 9000, 8000, 7000, 6000, 5000, 4500, 4000, 3000, 2000}));
}

TEST_F(Stats, TableLineFormat) {
  // Columns as the rows bear out: level plus one in 2 characters, name padded to 10, score in 5,
  // time in seconds shown as m:ss in 5 (1265 is 21:05, 3599 is 59:59), moves in 3, combos in 2,
  // one space between each.
  struct Case {
    Rec r;
    const char* line;
  } cases[] = {
      // Levels as a player counts them, from 1; columns under the heading.
      {{"Ann", 3, 1234, 65, 40, 2}, " 4 Ann         1234  1:05  40  2"},
      {{"", 12, 0, 0, 0, 0}, "13                0  0:00   0  0"},
      {{"Zoe Q-42!", 29, 48210, 1265, 412, 17}, "30 Zoe Q-42!  48210 21:05 412 17"},
      // Wider numbers than the columns hold still leave a space between
      // them, and the line stops short of the screen's edge.
      {{"abcdefghij", 9, 7244, 3599, 12345, 678}, "10 abcdefghij  7244 59:59 12345 67"},
  };
  for (const Case& c : cases) EXPECT_EQ(statsHsLine(entry(c.r)), c.line);
  EXPECT_EQ(statsHsHeader(), "Lv Name       Score  Time Mov Cb");
  // Both are 32 characters, so the header sits over the columns.
  EXPECT_EQ(statsHsHeader().size(), statsHsLine(entry(cases[0].r)).size());
}

TEST_F(Stats, FailedWriteKeepsTheOldFile) {
  // Forty fresh levels make a 16 + 40 * 32 = 1296-byte file, well over the 512-byte limit set
  // below.
  load(40);
  stats()->progress = 7;
  captureStdout([] { statsSave(); });
  std::string old = readFile(hig());
  ASSERT_EQ(old.size(), 16u + 40 * 32);

  stats()->progress = 8;
  // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string out = captureStdout([] { statsSave(); });
  // The limit is restored before any check, so gtest and later tests can write freely.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(out, "Error, couldn't open '" + hig() + "' for writing.\n");
  // The notice shown to the player is built from the EFBIG error.
  EXPECT_EQ(noticeText(), "Scores not saved: " + saveErrorText(EFBIG)) << "the player is told";
  // After the failed save the old file is still whole, and it is the only file in the directory.
  EXPECT_EQ(readFile(hig()), old);
  EXPECT_EQ(listDir(getHighscoreDir()), (std::vector<std::string>{"mypack.hig"}));
}
