// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped packs through the real binary, as a player meets them: the
// pack choice shows each pack with its own icon and texts, choosing one is
// remembered, and a campaign of a themed pack plays on its own board, keeps
// its progress in its own file and ends on its own finished picture.
#include <dirent.h>

#include <algorithm>
#include <utility>

#include "support/menu_testutil.h"

using namespace menutest;

namespace {

const std::string SOURCE = TAVRICK_SOURCE_DIR;
const std::string FIXTURES = TAVRICK_FIXTURES;
// Play begins in frame 41 of a campaign started at once from the title, and
// in frame 1 of a test play, for which the recorded scripts are made.
constexpr int PLAY_SHIFT = 40;

struct Shipped {
  std::string dir;      // below packs/
  std::string name;     // its info.ini texts, as the pack box shows them
  std::string author;
  std::string comment;
  int levels = 0;
};

std::string iniValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  return "";
}

std::vector<Shipped> shippedPacks() {
  std::vector<Shipped> packs;
  DIR* d = opendir((SOURCE + "/packs").c_str());
  if (!d) return packs;
  while (dirent* e = readdir(d)) {
    Shipped p;
    p.dir = e->d_name;
    struct stat st;
    if (p.dir[0] == '.' || stat((SOURCE + "/packs/" + p.dir + "/levels/level0.tvl").c_str(), &st) != 0) continue;
    std::ifstream f(SOURCE + "/packs/" + p.dir + "/info.ini");
    std::stringstream s;
    s << f.rdbuf();
    p.name = iniValue(s.str(), "packname");
    p.author = "By " + iniValue(s.str(), "author");
    p.comment = "-" + iniValue(s.str(), "comment");
    while (stat((SOURCE + "/packs/" + p.dir + "/levels/level" + std::to_string(p.levels) + ".tvl").c_str(), &st) == 0)
      ++p.levels;
    packs.push_back(p);
  }
  closedir(d);
  std::sort(packs.begin(), packs.end(), [](const Shipped& a, const Shipped& b) { return a.dir < b.dir; });
  return packs;
}

// The recorded script of a level, each event `shift` frames later: a
// campaign starts play later than a test play does.
std::string shiftedReplay(const std::string& file, int shift, int& lastFrame) {
  std::ifstream in(file);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int frame = 0;
    std::string rest;
    words >> frame;
    std::getline(words, rest);
    lastFrame = frame + shift;
    out += std::to_string(lastFrame) + rest + "\n";
  }
  return out;
}

// The pack's icon where the pack box puts it, pixel for pixel.
::testing::AssertionResult iconAt(Surface* shot, const std::string& dir, int x, int y) {
  SurfacePtr icon = loadShot(SOURCE + "/packs/" + dir + "/icon.png");
  if (!shot || !icon) return ::testing::AssertionFailure() << "no picture";
  int wrong = 0, opaque = 0;
  for (int py = 0; py < icon->h; ++py)
    for (int px = 0; px < icon->w; ++px) {
      const uint16_t want = gfxtest::at(icon.get(), px, py);
      if (want == gfxtest::CYAN) continue;
      ++opaque;
      wrong += gfxtest::at(shot, x + px, y + py) != want;
    }
  if (opaque > 0 && wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << dir << " icon: " << wrong << " of " << opaque << " pixels differ";
}

// A still (not waving) pack box at y shows the pack's icon and texts.
void expectBox(Surface* shot, const Shipped& p, int y) {
  SCOPED_TRACE(p.dir);
  EXPECT_TRUE(iconAt(shot, p.dir, 37, y + 8));
  EXPECT_TRUE(textAt(shot, 0, p.name, 76, y + 5, false));
  const std::string count = std::to_string(p.levels) + " levels";
  EXPECT_TRUE(textAt(shot, 0, count, 30 + 250 - 9 * int(count.size()), y + 5, false));
  EXPECT_TRUE(textAt(shot, 0, p.comment, 76, y + 18, false));
  EXPECT_TRUE(textAt(shot, 0, p.author, 30 + 250 - 9 * int(p.author.size()), y + 31, false));
}

// A game directory whose packs are the shipped ones, file by file, each
// with only its last level (the default pack a level won as soon as play
// begins), so that a campaign reaches the end of the pack at once.
void linkShippedPacks(const GameDir& g, const std::vector<Shipped>& packs) {
  std::remove(g.path("packs").c_str());
  mkdir(g.path("packs").c_str(), 0755);
  for (const Shipped& p : packs) {
    const std::string src = SOURCE + "/packs/" + p.dir, dst = g.path("packs/" + p.dir);
    mkdir(dst.c_str(), 0755);
    mkdir((dst + "/levels").c_str(), 0755);
    DIR* d = opendir(src.c_str());
    ASSERT_TRUE(d);
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == ".." || n == "levels") continue;
      ASSERT_EQ(symlink((src + "/" + n).c_str(), (dst + "/" + n).c_str()), 0) << n;
    }
    closedir(d);
    if (p.dir == packs[0].dir) {
      g.write("packs/" + p.dir + "/levels/level0.tvl", pairLevel("Quick", 1000));
      continue;
    }
    const std::string last = src + "/levels/level" + std::to_string(p.levels - 1) + ".tvl";
    for (const char* ext : {"", ".png"})
      ASSERT_EQ(symlink((last + ext).c_str(), (dst + "/levels/level0.tvl" + ext).c_str()), 0);
  }
}

}  // namespace

// The pack choice lists the three packs with their own icons and texts; the
// one chosen becomes the pack of the main menu and of the next start.
TEST(EndToEndPacks, ThePackChoiceShowsEveryShippedPackAndRemembersTheChoice) {
  const std::vector<Shipped> packs = shippedPacks();
  ASSERT_GE(packs.size(), 3u);
  ASSERT_EQ(packs[0].dir, "000_tavrick");
  GameDir g;
  const int last = int(packs.size()) - 1;
  std::vector<std::pair<int, std::string>> steps = {{5, "B"}, {10, "UP"}, {12, "B"}};
  for (int i = 0; i < last; ++i) steps.push_back({40 + 2 * i, "DOWN"});
  steps.push_back({70, "B"});
  gameRun_t r = runScript(g, presses(steps), {30, 60, 80}, 90);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  // With the cursor on the default pack, the others lie still below it;
  // with the cursor on the last, the default pack lies still above.
  SurfacePtr first = loadShot(g.path("shot30.png"));
  EXPECT_TRUE(textAt(first.get(), 1, "Select pack", 160, 14));
  for (int i = 1; i < int(packs.size()) && i < 3; ++i) expectBox(first.get(), packs[size_t(i)], 44 + 52 * i);
  SurfacePtr lastShot = loadShot(g.path("shot60.png"));
  // Three boxes show, the chosen one second from the top where it can be.
  const int top = std::max(0, std::min(last - 1, int(packs.size()) - 3));
  expectBox(lastShot.get(), packs[size_t(top)], 44);
  EXPECT_GT(litShare(lastShot.get(), 40, 44 + 52 * (last - top), 240, 30), 0.3) << "the waving box";

  EXPECT_NE(r.out.find("Selected pack number: " + std::to_string(last) + "\n"), std::string::npos) << r.out;
  EXPECT_NE(g.read("settings.ini").find("packdir=packs/" + packs[size_t(last)].dir + "\n"), std::string::npos)
      << g.read("settings.ini");
  EXPECT_TRUE(textAt(loadShot(g.path("shot80.png")).get(), 0, "Pack: " + packs[size_t(last)].name, 160, 220));

  // The next start begins with that pack.
  gameRun_t again = runScript(g, press(5, "B"), {20}, 25);
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("packSet(); Selected pack 'packs/" + packs[size_t(last)].dir + "'"), std::string::npos)
      << again.out;
  EXPECT_TRUE(textAt(loadShot(g.path("shot20.png")).get(), 0, "Pack: " + packs[size_t(last)].name, 160, 220));
}

// A campaign of each themed pack: its board in play, its progress in its own
// file beside the other packs' untouched ones, and its finished picture.
TEST(EndToEndPacks, ACampaignOfEachThemedPackUsesItsOwnLookProgressAndFinishedPicture) {
  const std::vector<Shipped> packs = shippedPacks();
  ASSERT_GE(packs.size(), 3u);
  for (size_t i = 1; i < packs.size(); ++i) {
    const Shipped& p = packs[i];
    SCOPED_TRACE(p.dir);
    GameDir g;
    linkShippedPacks(g, packs);
    g.run({"--headless", "--fast", "--frames", "1"});  // the user directories
    // Another pack's progress, which this campaign must leave alone.
    const std::string other = "highscores/" + packs[i == 1 ? 2 : 1].dir + ".hig";
    const std::string otherBytes = std::string("TVRK") + std::string(12, '\0');
    g.write(other, otherBytes);
    g.write("settings.ini", "packdir=packs/" + p.dir + "\n");
    // Title, start, the level's screen, the help, play: the pack's last
    // level, won with its recorded script. Some time after the last push
    // the level is won; B skips the counting of the seconds (or, when they
    // are counted, leaves the level-done screen), and B again leaves
    // whichever of the two is shown then: the finished picture follows one
    // of the two presses.
    int last = 0;
    const std::string level = FIXTURES + "/replays/" + p.dir + "/level" + std::to_string(p.levels - 1) + ".txt";
    std::string script = presses({{5, "B"}, {10, "B"}, {20, "B"}, {30, "B"}, {40, "B"}});
    script += shiftedReplay(level, PLAY_SHIFT, last);
    script += presses({{last + 200, "B"}, {last + 260, "B"}});
    const int inPlay = 200, afterFirst = last + 230, afterSecond = last + 290;
    gameRun_t r = runScript(g, script, {inPlay, afterFirst, afterSecond}, afterSecond + 5);
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    SurfacePtr play = loadShot(g.path("shot" + std::to_string(inPlay) + ".png"));
    // Around the well: the bonus pack's rooms fill most of it with walls.
    EXPECT_GT(sameAsAroundTheWell(play.get(), SOURCE + "/packs/" + p.dir + "/themes/board.png"), 0.6)
        << "the pack's own board in play";
    EXPECT_LT(sameAs(play.get(), SOURCE + "/packs/" + packs[0].dir + "/themes/board.png"), 0.2);
    const std::string finished = SOURCE + "/packs/" + p.dir + "/finished.png";
    const double shown = std::max(sameAs(loadShot(g.path("shot" + std::to_string(afterFirst) + ".png")).get(), finished),
                                  sameAs(loadShot(g.path("shot" + std::to_string(afterSecond) + ".png")).get(), finished));
    EXPECT_GT(shown, 0.8) << "the pack's finished picture after its last level";

    EXPECT_TRUE(g.exists("highscores/" + p.dir + ".hig"));
    EXPECT_FALSE(g.exists("highscores/" + packs[0].dir + ".hig")) << "the default pack's progress is not touched";
    EXPECT_EQ(g.read(other), otherBytes);
  }
}
