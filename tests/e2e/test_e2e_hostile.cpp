// SPDX-License-Identifier: GPL-3.0-or-later
// Packs from strangers' archives, through the real binary: symlinks to
// devices, named pipes, picture bombs, broken and empty files where levels,
// info.ini, pictures and scores should be. The game starts, lists the packs,
// plays the default pack, says once what is wrong with each bad file, and
// leaves what the player saved as it was.
#include "support/menu_testutil.h"

#include <png.h>

#include <cstdio>

using namespace menutest;

namespace {

// A PNG of w x h one-bit pixels, all black: a few kilobytes that would
// decode to w x h bytes and more.
bool writeBomb(const std::string& path, png_uint_32 w, png_uint_32 h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row((w + 7) / 8, 0);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where a line names the file: in quotes, whichever directory the game
// keeps the player's files in ("./highscores/..." or a longer path).
std::string::size_type named(const std::string& line, const std::string& file) {
  for (std::string::size_type at = line.find(file + "'"); at != std::string::npos;
       at = line.find(file + "'", at + 1))
    if (at > 0 && (line[at - 1] == '\'' || line[at - 1] == '/')) return at;
  return std::string::npos;
}

// How many lines of the output say what is wrong with this file. (A caller
// may add a line of its own on what follows: a level without its board
// picture cannot be played.)
int linesNaming(const std::string& out, const std::string& file) {
  int n = 0;
  std::stringstream s(out);
  for (std::string l; std::getline(s, l);) n += named(l, file) != std::string::npos && l.find("Warning") != std::string::npos;
  return n;
}

// A pack with a good level 0, its info.ini naming it.
void addPack(const GameDir& g, const std::string& dir, const std::string& level0 = pairLevel("Only")) {
  mkdir(g.path(dir).c_str(), 0755);
  mkdir(g.path(dir + "/levels").c_str(), 0755);
  g.write(dir + "/levels/level0.tvl", level0);
}

// The game directory every test here starts from: a default pack of one
// level, the player's settings and progress, and four hostile packs.
struct HostileGame {
  GameDir g;
  std::string settings = "playername=Tess\npackdir=packs/000_tavrick\nuploadstats=0\n";
  std::string hig;

  HostileGame() {
    makeTestPack(g, {pairLevel("First")});
    g.write("settings.ini", settings);
    mkdir(g.path("highscores").c_str(), 0755);
    // No level won yet, and the best result of a level 0 played before.
    hig = std::string("\1\0\0\0\xff\xff\xff\xff\1\0\0\0\0\0\0\0", 16) + std::string(12, '\0') +
          std::string("\0\0\0\0\x68\0\0\0\x05\0\0\0\x02\0\0\0\x01\0\0\0", 20);
    g.write("highscores/000_tavrick.hig", hig);

    // Named pipes nobody writes to.
    addPack(g, "packs/fifo");
    EXPECT_EQ(mkfifo(g.path("packs/fifo/levels/level1.tvl").c_str(), 0644), 0);
    EXPECT_EQ(mkfifo(g.path("packs/fifo/info.ini").c_str(), 0644), 0);
    // Endless zeros.
    addPack(g, "packs/zero");
    EXPECT_EQ(symlink("/dev/zero", g.path("packs/zero/levels/level1.tvl").c_str()), 0);
    EXPECT_EQ(symlink("/dev/zero", g.path("packs/zero/info.ini").c_str()), 0);
    // Pictures that unpack to 16000 x 16000: the icon, the level's board
    // and its preview.
    std::string bombLevel = pairLevel("Boom");
    bombLevel.replace(bombLevel.find("board=board"), 11, "board=bomb");
    addPack(g, "packs/bomb", bombLevel);
    g.write("packs/bomb/info.ini", "packname=Picture bomb\nauthor=Nobody\n");
    mkdir(g.path("packs/bomb/themes").c_str(), 0755);
    for (const char* p : {"icon.png", "levels/level0.tvl.png", "themes/bomb.png"})
      EXPECT_TRUE(writeBomb(g.path(std::string("packs/bomb/") + p), 16000, 16000)) << p;
    // Broken and empty files.
    addPack(g, "packs/broken");
    const std::string icon = slurp(std::string(TAVRICK_SOURCE_DIR) + "/packs/000_tavrick/icon.png");
    g.write("packs/broken/icon.png", icon.substr(0, icon.size() / 2));
    g.write("packs/broken/info.ini", "");
    g.write("packs/broken/levels/level1.tvl", "");
    // The player's own levels: a pipe where the first should be.
    mkdir(g.path("editorlevels").c_str(), 0755);
    EXPECT_EQ(mkfifo(g.path("editorlevels/level0.tvl").c_str(), 0644), 0);
  }

  // Nothing the player saved may change by meeting these packs.
  void expectPlayerFilesUntouched() const {
    EXPECT_EQ(g.read("settings.ini"), settings);
    EXPECT_EQ(g.read("highscores/000_tavrick.hig"), hig);
  }
};

// Each file that is refused at start-up, and a piece of what is said of it.
const std::vector<std::pair<std::string, std::string>> startUpRefusals = {
    {"packs/fifo/levels/level1.tvl", "it is a named pipe, not a regular file"},
    {"packs/fifo/info.ini", "it is a named pipe, not a regular file"},
    {"packs/zero/levels/level1.tvl", "it is a character device, not a regular file"},
    {"packs/zero/info.ini", "it is a character device, not a regular file"},
    {"packs/bomb/icon.png", "16000x16000 pixels, larger than the 512x512"},
    {"packs/broken/icon.png", "it cannot be read as a picture"},
    {"packs/broken/info.ini", "is empty"},
    {"packs/broken/levels/level1.tvl", "no [data] line"},
    {"editorlevels/level0.tvl", "it is a named pipe, not a regular file"},
};

void expectOneMessageEach(const gameRun_t& r, const std::vector<std::pair<std::string, std::string>>& bad) {
  for (const auto& [file, why] : bad) {
    EXPECT_EQ(linesNaming(r.out, file), 1) << file << "\n" << r.out;
    std::stringstream s(r.out);
    for (std::string l; std::getline(s, l);) {
      if (named(l, file) != std::string::npos && l.find("Warning") != std::string::npos) {
        EXPECT_NE(l.find(why), std::string::npos) << l;
      }
    }
  }
}

}  // namespace

TEST(EndToEndHostile, StartsAndListsEveryPackWithOneMessagePerBadFile) {
  HostileGame h;
  // A file read for ever would hold the run until the test's time-out.
  gameRun_t r = runScript(h.g, presses({{5, "B"}, {10, "UP"}, {12, "B"}, {32, "DOWN"}, {34, "DOWN"}}), {30, 45}, 50);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectOneMessageEach(r, startUpRefusals);
  EXPECT_EQ(r.out.find("not found, using defaults"), std::string::npos) << "refused, not missing";
  EXPECT_NE(r.out.find("initPack(); Added 5 packs.\n"), std::string::npos) << r.out;

  // The packs in byte order below the default one; one whose info.ini was
  // refused or empty has the defaults (its name, the directory, is partly
  // covered by the default author text).
  SurfacePtr s = loadShot(h.g.path("shot30.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "Select pack", 160, 14));
  // Boxes at y 44, 96 and 148: the name 5 pixels into its box, the comment 18.
  EXPECT_TRUE(textAt(s.get(), 0, "Picture bomb", 76, 101, false));
  EXPECT_TRUE(textAt(s.get(), 0, "info.ini not found", 76, 166, false)) << "broken";
  // Right-aligned to end at x 280, on the name's line.
  EXPECT_TRUE(textAt(s.get(), 0, "1 levels", 208, 153, false)) << "level 1 empty";
  // Two packs down, the list has moved on by one and the next pack shows.
  s = loadShot(h.g.path("shot45.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "info.ini not found", 76, 166, false)) << "fifo";
  h.expectPlayerFilesUntouched();
}

TEST(EndToEndHostile, PlaysTheDefaultPackBesideThem) {
  HostileGame h;
  const std::string script = presses({{5, "B"}, {10, "B"}, {20, "B"}, {30, "B"}, {40, "B"}, {45, "HELP1"}});
  gameRun_t r = runScript(h.g, script, {200}, 210);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectOneMessageEach(r, startUpRefusals);
  EXPECT_TRUE(textAt(loadShot(h.g.path("shot200.png")).get(), 0, "Progress: 100.0%", 160, 60))
      << "level 0 of the default pack won";
  EXPECT_EQ(h.g.read("settings.ini"), h.settings);
}

// Choosing the bomb pack and starting its level: the preview and the board
// are refused undecoded, and the game goes on.
TEST(EndToEndHostile, PictureBombsAreRefusedWherePlayMeetsThem) {
  HostileGame h;
  const std::string script = presses({{5, "B"},
                                      {10, "UP"},  // the pack row
                                      {12, "B"},
                                      {20, "DOWN"},  // the bomb pack
                                      {30, "B"},  // back in the main menu on "New Game"
                                      {45, "B"},
                                      {55, "B"},
                                      {65, "B"},
                                      {75, "B"}});
  gameRun_t r = runScript(h.g, script, {38, 50}, 120);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(textAt(loadShot(h.g.path("shot38.png")).get(), 0, "Pack: Picture bomb", 160, 220));
  EXPECT_TRUE(textAt(loadShot(h.g.path("shot50.png")).get(), 1, "New Game!", 160, 20));
  expectOneMessageEach(r, {{"packs/bomb/levels/level0.tvl.png", "16000x16000 pixels, larger than the 4096x4096"},
                           {"packs/bomb/themes/bomb.png", "16000x16000 pixels, larger than the 4096x4096"}});
  EXPECT_EQ(h.g.read("highscores/000_tavrick.hig"), h.hig);
}

// An empty file of each kind the player keeps: start-up goes on, and the
// empty progress file is reported rather than taken for progress.
TEST(EndToEndHostile, EmptyPlayerFilesAreReadAsNothing) {
  GameDir g;
  makeTestPack(g, {pairLevel("First")});
  g.write("settings.ini", "");
  mkdir(g.path("highscores").c_str(), 0755);
  g.write("highscores/000_tavrick.hig", "");
  mkdir(g.path("editorlevels").c_str(), 0755);
  g.write("editorlevels/level0.tvl", "");
  gameRun_t r = runScript(g, "", {}, 20);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectOneMessageEach(r, {{"highscores/000_tavrick.hig", "too short"},
                           {"editorlevels/level0.tvl", "no [data] line"}});
  EXPECT_EQ(g.read("settings.ini"), "") << "nothing changed, nothing written";
  EXPECT_EQ(g.read("highscores/000_tavrick.hig"), "");
}
