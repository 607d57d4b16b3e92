// SPDX-License-Identifier: GPL-3.0-or-later
// Level files: the header, the data block and the written form.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/board_fixture.h"
#include "platform/safeopen.h"

namespace {
namespace fs = std::filesystem;

// Makes a fresh directory under the system temp directory for one test and removes it, with
// everything in it, when the object goes out of scope. Tests put their level files, pipes and
// links here.
struct TempDir {
  std::string path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "tavrick-levels-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in tmpl's own buffer and returns null on failure. In that case
    // path stays empty.
    path = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure in ec instead of throwing, so the destructor never
    // throws.
    fs::remove_all(path, ec);
  }
  std::string write(const std::string& name, const std::string& text) const {
    std::string p = path + "/" + name;
    // Binary mode writes "\r\n" exactly as given. The temporary stream is closed at the end of
    // this statement, so the bytes are on disk before the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
};

// Reads the whole file in binary mode, so a comparison with writer output covers every byte, line
// ends included.
std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Puts a '\r' before each '\n': "a\nb\n" becomes "a\r\nb\r\n". A "\r\n" already in s would become
// "\r\r\n", so it is only given LF text.
std::string crlf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A complete data block: the "[data]" line, then eleven rows of 22 digits, two digits per cell,
// eleven cells per row. The first seven rows are all zero. CrLfReadsLikeLf shows how the fixture
// draws it.
const char* const kBlock =
    "[data]\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000001200000000000000\n"
    "0100000000000000000002\n"
    "0102001300141516000010\n"
    "1616160000000000111616\n";

// Cells of a loaded board as the fixture draws them.
std::string cellsOf(const std::string& file, int* ok = nullptr) {
  // A fresh field each call, so nothing from an earlier load shows up in the drawing.
  playField pf;
  int r = loadField(&pf, file);
  // The drawing is returned even when the load fails, so callers can check that a failed load
  // leaves no object.
  if (ok) *ok = r;
  return fixture::pictureOf(pf);
}
}  // namespace

TEST(LevelHeader, ReadsKeysAsTheFormatSays) {
  TempDir d;
  std::string f = d.write("level3.tvl",
                          "#Author of level\n"
                          "author=Ann = Author\n"
                          "levelname=first\n"
                          "levelname=The = Level\n"
                          "#levelname=commented out\n"
                          "levelname\n"
                          "board =ignored, the key ends in a blank\n"
                          "Board=ignored, keys are case-sensitive\n"
                          "seconds=90\n"
                          "board=none\n"
                          "tileset=bricks\n"
                          "sounddir=snd\n"
                          "music=none\n"
                          "music=song.ogg\n"
                          "startimage=none\n"
                          "stopimage=stop.png\n"
                          "stopimage=none\n"
                          "teleport=1,2:3,4\n"
                          "teleport=bad\n"
                          "teleport=10,10:0,0\n"
                          "unknown=whatever\n" +
                              std::string(kBlock) + "author=after the data block\n");
  // Warnings go to stdout, so they are captured and compared as text.
  testing::internal::CaptureStdout();
  LevelInfoPtr li(mkLevelInfo(f));
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(li);
  // Each slip is said once with its line; the lines the format reads are
  // read as ever.
  const std::string w = "   Warning: " + f + " line ";
  EXPECT_EQ(out, w + "7: spaces around '=' in 'board =ignored, the key ends in a blank' (ignored; write KEY=VALUE)\n" +
                     w + "8: unknown key 'Board' (ignored)\n" +
                     "teleAddFromString failed because of string 'bad'\n" +
                     w + "21: unknown key 'unknown' (ignored)\n");
  EXPECT_EQ(li->file, f);
  EXPECT_EQ(li->imgFile, f + ".png");
  // The value is everything after the first '=', so "Ann = Author" is kept whole. The "author="
  // line after the data block is not read.
  EXPECT_EQ(li->author, "Ann = Author");
  // The later of the two levelname lines wins.
  EXPECT_EQ(li->levelName, "The = Level");
  EXPECT_EQ(li->seconds, 90);
  // For music, startimage and stopimage the word "none" is not a file name. Music keeps the later
  // "song.ogg", while stopimage ends up empty even after "stop.png". The board key keeps "none" as
  // a name.
  EXPECT_EQ(li->bgFile, "none");  // only three keys know the word
  EXPECT_EQ(li->tileFile, "bricks");
  EXPECT_EQ(li->soundDir, "snd");
  EXPECT_EQ(li->musicFile, "song.ogg");
  EXPECT_EQ(li->startImg, std::nullopt);
  EXPECT_EQ(li->stopImg, std::nullopt);
  // The file has no charmap or cursor key, so these are the defaults.
  EXPECT_EQ(li->fontName, "charmap");
  EXPECT_EQ(li->cursorName, "cursor.png");
  EXPECT_EQ(li->hsStats, nullptr);
  // 10 lies inside the board range 0..10, so "10,10:0,0" is kept. The "bad" line is dropped after
  // its message.
  EXPECT_EQ(teleMkStrings(li->teleList), "teleport=1,2:3,4\nteleport=10,10:0,0\n");
}

TEST(LevelHeader, DefaultsAndMissingFiles) {
  TempDir d;
  LevelInfoPtr li(mkLevelInfo(d.write("bare.tvl", kBlock)));
  ASSERT_TRUE(li);
  EXPECT_EQ(li->author, std::nullopt);
  EXPECT_EQ(li->levelName, std::nullopt);
  EXPECT_EQ(li->musicFile, std::nullopt);
  EXPECT_EQ(li->seconds, LEVEL_DEFAULT_SECONDS) << "no limit would end the level at once";
  EXPECT_EQ(li->fontName, "charmap");
  EXPECT_EQ(li->cursorName, "cursor.png");
  // Even with no teleport lines the list exists, empty, so callers can walk it without a null
  // check.
  ASSERT_NE(li->teleList, nullptr);
  EXPECT_EQ(listSize(li->teleList), 0);

  // A missing file is how a level list ends: nothing to say. A file that is
  // there but is no level is named once, with the reason.
  testing::internal::CaptureStdout();
  EXPECT_EQ(mkLevelInfo(d.path + "/absent.tvl"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // "[data] " with a trailing blank does not count as the data line.
  const std::string nodata = d.write("nodata.tvl", "author=x\n[data] \n");
  const std::string empty = d.write("empty.tvl", "");
  const std::string pipe = d.path + "/pipe.tvl", zero = d.path + "/zero.tvl", big = d.path + "/big.tvl";
  // A named pipe: opening it for reading would wait for a writer. The refusal below shows the file
  // type is looked at before any read.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  // The link is followed: its target, an endless character device, is what gets refused.
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  // TEXT_FILE_MAX '#' characters plus a line end and the block is past the size limit by more than
  // one byte.
  d.write("big.tvl", std::string(TEXT_FILE_MAX, '#') + "\n" + kBlock);
  const std::pair<std::string, std::string> refused[] = {
      {nodata, "it has no [data] line, so it is no level"},
      {empty, "it has no [data] line, so it is no level"},
      {d.path, "it is a directory, not a regular file"},
      {pipe, "it is a named pipe, not a regular file"},
      {zero, "it is a character device, not a regular file"},
      {big, "more than the 1 MB a file of its kind may have"},
  };
  for (const auto& [file, why] : refused) {
    SCOPED_TRACE(file);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mkLevelInfo(file), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind(..., 0) == 0 checks the output starts with the prefix.
    EXPECT_EQ(out.rfind("   Warning: '" + file + "' skipped: ", 0), 0u) << out;
    EXPECT_NE(out.find(why), std::string::npos) << out;
    // One line per refused file: the message is said once.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
  playField pf;
  testing::internal::CaptureStdout();
  // The board reader refuses the pipe too and returns 0. Its message is captured only to keep it
  // off the test output.
  EXPECT_EQ(loadField(&pf, pipe), 0) << "the board is not read from a pipe either";
  testing::internal::GetCapturedStdout();

  levelInfo_t* p = mkLevelInfo(d.write("x.tvl", kBlock));
  // freeLevelInfo takes the pointer's address and clears it. That is why the second call at once
  // is a no-op.
  freeLevelInfo(&p);
  EXPECT_EQ(p, nullptr);
  freeLevelInfo(&p);  // harmless on a cleared pointer
}

TEST(LevelHeader, LongLinesAndNamesAreKeptWhole) {
  TempDir d;
  std::string name(200, 'n');
  std::string longName = d.path + "/" + std::string(100, 'f') + ".tvl";
  // A 100-character base name tests that the file and image paths are not cut short.
  std::string f = d.write(fs::path(longName).filename().string(),
                          "levelname=" + name + "\nauthor=a\n" + kBlock);
  LevelInfoPtr li(mkLevelInfo(f));
  ASSERT_TRUE(li);
  EXPECT_EQ(li->levelName, name);
  EXPECT_EQ(li->author, "a");  // not swallowed by the long line before it
  EXPECT_EQ(li->imgFile, longName + ".png");
  int ok = 0;
  // ok 1 shows the 200-character header line did not upset the reading of the data block.
  cellsOf(f, &ok);
  EXPECT_EQ(ok, 1);

  // Past the reader's bound a line keeps only its start; the next line is
  // still a line of its own.
  std::string huge = d.write("huge.tvl", "author=" + std::string(100000, 'a') + "\r\nseconds=5\n" + kBlock);
  LevelInfoPtr h(mkLevelInfo(huge));
  ASSERT_TRUE(h);
  // The kept start of the line is LEVEL_LINE_MAX characters. Its first 7 are "author=", which
  // leaves LEVEL_LINE_MAX - 7 'a's as the value.
  EXPECT_EQ(h->author, std::string(LEVEL_LINE_MAX - 7, 'a'));
  EXPECT_EQ(h->seconds, 5);
}

TEST(LevelHeader, TeleportOffTheBoardIsRefusedNamingItsLine) {
  TempDir d;
  std::string f = d.write("t.tvl", std::string("teleport=1,1:2,2\n#c\nteleport=1,1:11,2\n") + kBlock);
  testing::internal::CaptureStdout();
  LevelInfoPtr li(mkLevelInfo(f));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "teleAddFromString refused '1,1:11,2' in " + f + " line 3: cells must lie in 0..10\n");
  ASSERT_TRUE(li);
  // The valid teleport before it is kept.
  EXPECT_EQ(teleMkStrings(li->teleList), "teleport=1,1:2,2\n");
}

TEST(LevelFile, CrLfReadsLikeLf) {
  TempDir d;
  std::string text = std::string("author=me\nseconds=12\nteleport=1,1:2,2\n") + kBlock;
  std::string lf = d.write("lf.tvl", text);
  std::string cr = d.write("crlf.tvl", crlf(text));
  LevelInfoPtr a(mkLevelInfo(lf)), b(mkLevelInfo(cr));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->author, "me");
  EXPECT_EQ(b->seconds, 12);
  // Header values, teleports and board cells must all match between the LF and CR LF copies.
  EXPECT_EQ(teleMkStrings(a->teleList), teleMkStrings(b->teleList));
  EXPECT_EQ(cellsOf(lf), cellsOf(cr));
  EXPECT_EQ(cellsOf(lf),
            "|||||||...H|1.........2|12.<.>G#..0|###.....V##");
}

TEST(LevelFile, DataBlockShapes) {
  TempDir d;
  struct Case {
    const char* name;
    std::string block;  // after the [data] line
    int ok;
    const char* cells;  // the bottom rows as drawn by the fixture, on success
  } cases[] = {
      {"short rows and block", "01\n0203\n\n04", 1, "1|23||4|||||||"},
      {"lenient cells", " 1 203ab-1\n", 1, "123||||||||||"},
      {"carriage returns anywhere", "0\r1\r\n\r02\n", 1, "1|2|||||||||"},
      {"eleven cells and a line feed", "0102030405060708091011\n", 1, "1234567890V||||||||||"},
      {"a twelfth cell", "010203040506070809101100\n", 0, ""},
      {"a twelfth character", "01020304050607080910110\n", 0, ""},
      {"ends right after an 11th cell", "0000000000000000000000\n0102030405060708091011", 0, ""},
      {"codes that no level holds", "1799-5\n", 1, "||||||||||"},
      {"reserved code never loads", "17\n", 1, "||||||||||"},
      {"whatever follows the block", std::string(11, '\n') + "010203040506070809101112", 1,
       "||||||||||"},
  };
  // Every case rewrites the same b.tvl. Each starts from a fresh field inside cellsOf.
  for (const Case& c : cases) {
    std::string f = d.write("b.tvl", std::string("author=x\n[data]\n") + c.block);
    testing::internal::CaptureStdout();
    int ok = -1;
    std::string cells = cellsOf(f, &ok);
    // Warnings are thrown away here; the warning texts are checked in
    // MistakesAreNamedWithLineRowAndColumn.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, c.ok) << c.name;
    if (c.ok) {
      // In "short rows and block" the empty line counts as an empty row: "01", "0203", "", "04"
      // draw as "1|23||4" followed by empty rows. In "whatever follows the block", eleven empty
      // lines fill all rows, so the twelfth line is never read.
      EXPECT_EQ(cells, c.cells) << c.name;
    } else {
      EXPECT_EQ(cells, "||||||||||") << c.name << ": a failed load leaves no object";
    }
  }
}

// A pack maker's slips: each is said once, naming the file, its line and
// the row and column counted from 0 as the guide counts them; the level
// loads wherever the format allows.
TEST(LevelFile, MistakesAreNamedWithLineRowAndColumn) {
  TempDir d;
  const std::string full = "0000000000000000000000\n";
  // n rows of eleven "00" cells each.
  auto rows = [&](int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += full;
    return r;
  };
  struct Case {
    const char* name;
    std::string header, block;
    int ok;
    std::vector<std::string> warnings;  // after "   Warning: FILE"
    int seconds;
  } cases[] = {
      {"a clean level", "seconds=30\n", rows(11), 1, {}, 30},
      {"a short row", "seconds=30\n", "0101\n" + rows(10), 1,
       {" line 4: row 0: only 2 cells, not 11 (the rest are empty)"}, 30},
      {"ten rows", "seconds=30\n", rows(10), 1, {": only 10 rows, not 11 (the rest are empty)"}, 30},
      {"a cell that is no number", "seconds=30\n", rows(2) + "ab" + full.substr(2) + rows(8), 1,
       {" line 6: row 2: column 0: 'ab' is not a two-digit number (read as 0)"}, 30},
      {"an unknown object", "seconds=30\n", rows(3) + "0042" + full.substr(4) + rows(7), 1,
       {" line 7: row 3: column 1: unknown object 42 (left empty)"}, 30},
      {"a long row", "seconds=30\n", full + "00" + full + rows(9), 0,
       {" line 5: row 1: more than 11 cells; the level cannot be loaded"}, 30},
      {"seconds that are no number", "seconds=abc\n", rows(11), 1,
       {" line 2: seconds='abc' is not a whole number (read as 0); the default of 180 is used"}, 180},
      {"no time at all", "seconds=0\n", rows(11), 1,
       {" line 2: the time limit 0 is not above 0; the default of 180 is used"}, 180},
      {"spaces around =", "seconds = 30\n", rows(11), 1,
       {" line 2: spaces around '=' in 'seconds = 30' (ignored; write KEY=VALUE)"}, LEVEL_DEFAULT_SECONDS},
      {"an unknown key", "seconds=30\ncolour=red\n", rows(11), 1, {" line 3: unknown key 'colour' (ignored)"}, 30},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file of its own each time: the same slip in the same file is said once.
    const std::string f = d.write("m" + std::to_string(n++) + ".tvl", "author=x\n" + c.header + "[data]\n" + c.block);
    // levelWarningCount is shared across all tests, so only the difference over this load is
    // compared.
    const int before = levelWarningCount();
    testing::internal::CaptureStdout();
    LevelInfoPtr li(mkLevelInfo(f));
    playField pf;
    // The header and the board are read separately; the warnings of both calls land in one
    // captured text.
    const int ok = loadField(&pf, f);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(li);
    EXPECT_EQ(ok, c.ok);
    std::string want;
    for (const std::string& w : c.warnings) want += "   Warning: " + f + w + "\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(levelWarningCount() - before, static_cast<int>(c.warnings.size()));
    // With "seconds = 30" the line is ignored as a whole, so the default applies. That is why its
    // expected value is LEVEL_DEFAULT_SECONDS and not 30.
    EXPECT_EQ(li->seconds, c.seconds);
    // Read again, as when the level is played: counted, not said again.
    testing::internal::CaptureStdout();
    // The same file read a second time, board and header, prints nothing.
    loadField(&pf, f);
    LevelInfoPtr again(mkLevelInfo(f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
}

TEST(LevelFile, WrittenFormByteForByte) {
  playField pf;
  // fill places the two given rows at the bottom. In the written block they are the last two of
  // the eleven rows, after nine rows of zeros.
  fixture::fill(pf, {"1.........0", "H<>G#V....."});
  levelInfo_t li;
  li.author = "Ann";
  li.levelName = "Two = one";
  li.seconds = 120;
  li.bgFile = "board1";
  li.tileFile = "tiles1";
  li.soundDir = "snd1";
  li.startImg = "go.png";
  // Teleports are written in the order they were added.
  teleAddToList(li.teleList, 1, 2, 3, 4);
  teleAddToList(li.teleList, 10, 0, 0, 10);
  pf.levelInfo = &li;
  std::string block;
  for (int i = 0; i < 9; ++i) block += std::string(22, '0') + "\n";
  block += "0100000000000000000010\n1213141516110000000000\n";
  // Unset fields are still written: music and stopimage as "none", and the font and cursor as
  // their defaults. The font goes under the key "charmap".
  EXPECT_EQ(levelFileText(&pf),
            "#Author of level\n"
            "author=Ann\n"
            "\n"
            "#Name of the level\n"
            "levelname=Two = one\n"
            "\n"
            "#Seconds to complete level\n"
            "seconds=120\n"
            "\n"
            "board=board1\n"
            "tileset=tiles1\n"
            "sounddir=snd1\n"
            "music=none\n"
            "charmap=charmap\n"
            "cursor=cursor.png\n"
            "startimage=go.png\n"
            "stopimage=none\n"
            "\n"
            "#Teleports\n"
            "teleport=1,2:3,4\n"
            "teleport=10,0:0,10\n"
            "\n"
            "#The level-data block\n"
            "[data]\n" +
                block);

  // Without teleports the section is left out; absent texts are written empty.
  levelInfo_t bare;
  // A default levelInfo_t gives empty texts and seconds=0, and no teleport section at all.
  pf.levelInfo = &bare;
  std::string text = levelFileText(&pf);
  EXPECT_EQ(text.substr(0, text.find("[data]")),
            "#Author of level\nauthor=\n\n#Name of the level\nlevelname=\n\n"
            "#Seconds to complete level\nseconds=0\n\nboard=\ntileset=\nsounddir=\n"
            "music=none\ncharmap=charmap\ncursor=cursor.png\nstartimage=none\n"
            "stopimage=none\n\n#The level-data block\n");
  // Cleared before li and bare leave scope, so pf keeps no pointer to them.
  pf.levelInfo = nullptr;
}

TEST(LevelFile, SavedLevelReadsBackTheSame) {
  TempDir d;
  // Every header key is given, in CR LF form, so the round trip covers all fields and line-end
  // handling.
  std::string src = d.write("src.tvl", crlf(std::string("author=Ann\nlevelname=L\nseconds=77\n"
                                                        "board=b\ntileset=t\nsounddir=s\n"
                                                        "music=m.ogg\ncharmap=c\ncursor=k.png\n"
                                                        "startimage=none\nstopimage=x.png\n"
                                                        "teleport=5,5:0,0\nteleport=0,0:5,5\n"
                                                        "teleport=3,3:3,3\n") +
                                            kBlock));
  playField pf;
  ASSERT_EQ(loadField(&pf, src), 1);
  LevelInfoPtr li(mkLevelInfo(src));
  ASSERT_TRUE(li);
  pf.levelInfo = li.get();
  std::string saved = d.write("saved.tvl", levelFileText(&pf));

  playField back;
  ASSERT_EQ(loadField(&back, saved), 1);
  LevelInfoPtr bi(mkLevelInfo(saved));
  ASSERT_TRUE(bi);
  EXPECT_EQ(fixture::pictureOf(back), fixture::pictureOf(pf));
  // Wall shapes are not stored in the file. They are worked out again on load, so they are
  // compared cell by cell.
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (pf.board[x][y]) {
        EXPECT_EQ(back.board[x][y]->wall, pf.board[x][y]->wall);
      }
  EXPECT_EQ(bi->author, li->author);
  EXPECT_EQ(bi->levelName, li->levelName);
  EXPECT_EQ(bi->seconds, li->seconds);
  EXPECT_EQ(bi->bgFile, li->bgFile);
  EXPECT_EQ(bi->tileFile, li->tileFile);
  EXPECT_EQ(bi->soundDir, li->soundDir);
  EXPECT_EQ(bi->musicFile, li->musicFile);
  EXPECT_EQ(bi->fontName, li->fontName);
  EXPECT_EQ(bi->cursorName, li->cursorName);
  EXPECT_EQ(bi->startImg, li->startImg);
  EXPECT_EQ(bi->stopImg, li->stopImg);
  // The order is kept, and so is a teleport whose source and target are the same cell.
  EXPECT_EQ(teleMkStrings(bi->teleList), "teleport=5,5:0,0\nteleport=0,0:5,5\nteleport=3,3:3,3\n");
  // Saving what was read back reproduces the file byte for byte.
  back.levelInfo = bi.get();
  // A second save of the read-back level equals the first saved file.
  EXPECT_EQ(levelFileText(&back), slurp(saved));
}

TEST(LevelFile, FailedLoadLeavesThingsAsTheyWere) {
  TempDir d;
  playField pf;
  // The board holds an object before the failed load.
  fixture::fill(pf, {"1"});

  testing::internal::CaptureStdout();
  EXPECT_EQ(loadField(&pf, d.path + "/absent.tvl"), 0);
  // The open failure prints one line naming the path.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "board 128 Board: couldn't open '" + d.path + "/absent.tvl'\n");
  // The failed load left a usable, empty board.
  EXPECT_EQ(fixture::pictureOf(pf), "||||||||||");
  simField(&pf, nullptr);
  // The empty but usable board gives -1 here, where a released field gives 0 (see
  // Field.ReleasesObjectsInFlightAndVanishingToo).
  EXPECT_EQ(doRules(&pf), -1);
}

// The limit is counted in milliseconds in an int: a file's seconds are kept
// within what that can hold, either way.
TEST(LevelHeader, SecondsAreKeptWithinTheMillisecondClock) {
  TempDir d;
  const struct {
    const char* value;
    int want;
  } cases[] = {{"2147483", 2147483}, {"2147484", 2147483}, {"99999999999", 2147483},
               // Not above 0: the level would end at once, so it gets the default.
               {"-2147483", LEVEL_DEFAULT_SECONDS}, {"-99999999999", LEVEL_DEFAULT_SECONDS},
               {"0", LEVEL_DEFAULT_SECONDS}};
  for (const auto& c : cases) {
    LevelInfoPtr li(mkLevelInfo(d.write("t.tvl", std::string("seconds=") + c.value + "\n" + kBlock)));
    ASSERT_TRUE(li);
    EXPECT_EQ(li->seconds, c.want) << c.value;
  }
}

// The par is only shown to the player: any mistake in it costs the level
// its par and is said, never the level itself.
TEST(LevelHeader, ParIsAWholeNumberOfPushesOrNone) {
  TempDir d;
  const struct {
    const char* line;
    int want;
    bool warned;
  } cases[] = {{"par=7", 7, false},       {"par=9999", 9999, false}, {"", 0, false},
               {"par=0", 0, true},        {"par=-3", 0, true},       {"par=10000", 0, true},
               {"par=7 pushes", 0, true}, {"par=", 0, true},         {"par=99999999999999999999", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const int before = levelWarningCount();
    LevelInfoPtr li(mkLevelInfo(d.write("p.tvl", std::string("seconds=30\n") + c.line + "\n" + kBlock)));
    ASSERT_TRUE(li);
    EXPECT_EQ(li->par, c.want);
    EXPECT_EQ(levelWarningCount() > before, c.warned);
    // A bad par leaves the other keys alone.
    EXPECT_EQ(li->seconds, 30);
  }
}

// The level tools set a level's par in its own file: the one line changes
// or comes in where the game's writer puts it, every other byte stays.
TEST(LevelFile, ParWrittenIntoAFileKeepsEverythingElse) {
  const struct {
    const char* what;
    std::string in;
    std::string want;
  } cases[] = {
      {"added after the time limit", "author=A\nseconds=30\n\nboard=b\n",
       "author=A\nseconds=30\n\n#Fewest pushes that win\npar=5\n\nboard=b\n"},
      {"replaced where it stands", "par=9\nseconds=30\n", "par=5\nseconds=30\n"},
      {"a second par line goes", "par=9\nseconds=30\npar=8\n", "par=5\nseconds=30\n"},
      {"no time limit: just before the data", "author=A\n", "author=A\npar=5\n"},
      {"CR LF stays CR LF", "seconds=30\r\n\r\n", "seconds=30\r\n\r\n#Fewest pushes that win\r\npar=5\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The data block is given the same line ends as the header, so the expected output is one
    // consistent file.
    const bool crlfFile = c.in.find("\r\n") != std::string::npos;
    const std::string block = crlfFile ? crlf(kBlock) : std::string(kBlock);
    std::string out;
    // A header line without its line end runs into "[data]" and is no
    // header line: such a file is written with one.
    ASSERT_TRUE(levelTextWithPar(c.in + (c.in.back() == '\n' ? "" : "\n") + block, 5, out));
    EXPECT_EQ(out, c.want + block);
    // levelInfoFromText parses the text as if it came from the named file.
    LevelInfoPtr li(levelInfoFromText(out, "x.tvl"));
    ASSERT_TRUE(li);
    EXPECT_EQ(li->par, 5);
    playField pf;
    // The temporary TempDir lives until the end of this full expression. The file exists while
    // loadField reads it and is removed right after.
    ASSERT_EQ(loadField(&pf, TempDir().write("x.tvl", out)), 1);
  }
  std::string out;
  // Without a data block the text is refused and false is returned.
  EXPECT_FALSE(levelTextWithPar("seconds=30\n", 5, out)) << "no data block: no level";
}

// The game's own writer keeps a known par, so a level saved and read back
// has the same par.
TEST(LevelFile, TheWriterKeepsAKnownPar) {
  playField pf;
  levelInfo_t li;
  li.seconds = 30;
  pf.levelInfo = &li;
  // A par of 0 means none, so no par line is written.
  EXPECT_EQ(levelFileText(&pf).find("par="), std::string::npos);
  li.par = 12;
  LevelInfoPtr back(levelInfoFromText(levelFileText(&pf), "x.tvl"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->par, 12);
}
