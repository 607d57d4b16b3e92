// SPDX-License-Identifier: GPL-3.0-or-later
// Playing levels end to end through the real binary: scoring, the time bonus,
// the countdown, start and stop pictures, restarts, the two ways of losing,
// lives, the booked result and the side panel.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>

#include "cli/cli.h"
#include "support/test_game_run.h"

using gameplay::levelText;
using gameplay::play;
using gameplay::PlayResult;
using gameplay::Script;

namespace {

// Help1 in frame 1 skips the countdown, so play begins in frame 2.
constexpr int PLAY = 2;

Script skipCountdown() {
  Script s;
  s.tap(1, "HELP1");
  return s;
}

int endedAt(const PlayResult& r) {
  std::smatch m;
  static const std::regex re("Ended at frame (\\d+)\\.");
  return std::regex_search(r.out, m, re) ? std::stoi(m[1]) : -1;
}

// "after the level: lives=L menu=M"
std::pair<int, int> livesAndMenu(const PlayResult& r) {
  std::smatch m;
  static const std::regex re("after the level: lives=(-?\\d+) menu=(-?\\d+)");
  if (!std::regex_search(r.out, m, re)) return {-1, -1};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

// Under the cursor's start cell (5, 5), a brick of kind 1 on a wall with its
// partner two cells to the right: one push right makes the pair.
const std::vector<std::string> PUSH_PAIR = {".....1.1", ".....###", "", "", "", ""};

// ---------------------------------------------------------------------------
// Scoring

struct ScoreCase {
  const char* name;
  std::vector<std::string> rows;
  int campaignLevel;  // -1: the editor's test play (level 0)
  int score;
  int combos;
  const char* comboLine;  // printed on standard output, or null for none
};

void PrintTo(const ScoreCase& c, std::ostream* o) { *o << c.name; }

class GameScoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(GameScoring, MatchScoresSquareOfBricksTimesLevel) {
  const ScoreCase& c = GetParam();
  GameDir dir;
  // A second pair kept apart by a wall keeps the level going after the match.
  std::vector<std::string> rows = c.rows;
  std::vector<std::string> extra = {"--frames", "60"};
  if (c.campaignLevel >= 0) {
    extra.push_back("--campaign");
    extra.push_back(std::to_string(c.campaignLevel));
  }
  PlayResult r = play(dir, levelText(100, rows), skipCountdown(), extra);
  EXPECT_EQ(r.status, 4) << r;
  EXPECT_EQ(r.outcome, "unfinished") << r;
  EXPECT_EQ(r.score, c.score) << r;
  EXPECT_EQ(r.combos, c.combos) << r;
  if (c.comboLine) {
    EXPECT_NE(r.out.find(std::string(c.comboLine) + "\n"), std::string::npos) << r;
  } else {
    EXPECT_EQ(r.out.find("Combo!"), std::string::npos) << r;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Matches, GameScoring,
    ::testing::Values(ScoreCase{"PairLevel0", {"11.2#2"}, -1, 44, 0, nullptr},
                      ScoreCase{"ThreeLevel0", {"1.....", "11.2#2"}, -1, 99, 1, "3 Combo!"},
                      ScoreCase{"PairLevel2", {"11.2#2"}, 2, 132, 0, nullptr},
                      ScoreCase{"FourLevel2", {"1111.2#2"}, 2, 528, 1, "4 Combo!"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The time bonus

struct BonusCase {
  int pushFrame;  // the pair forms 4 frames later and vanishes 25 frames after that
  bool holdX;     // X held from the first bonus frame on
  int bonus;
  int endFrame;
};

void PrintTo(const BonusCase& c, std::ostream* o) {
  *o << "push in frame " << c.pushFrame << (c.holdX ? ", X held" : "");
}

class GameTimeBonus : public ::testing::TestWithParam<BonusCase> {};

TEST_P(GameTimeBonus, EveryStartedSecondLeftIsAPointCountedOnePerFrame) {
  const BonusCase& c = GetParam();
  GameDir dir;
  Script s = skipCountdown();
  s.push(c.pushFrame, "RIGHT");
  // Push frame + 4 frames of travel + the landing frame + 25 frames of
  // vanishing: the clock has run (pushFrame + 28) frames of 20 ms.
  const int firstBonusFrame = c.pushFrame + 30;
  if (c.holdX) s.down(firstBonusFrame, "X");
  PlayResult r = play(dir, levelText(13, PUSH_PAIR), s);
  EXPECT_EQ(r.status, 0) << r;
  EXPECT_EQ(r.outcome, "won") << r;
  EXPECT_EQ(r.score, 44 + c.bonus) << r;
  EXPECT_EQ(r.moves, 1) << r;
  EXPECT_EQ(endedAt(r), c.endFrame) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Bonus, GameTimeBonus,
    ::testing::Values(BonusCase{7, false, 13, 49},   // 12.3 s left
                      BonusCase{7, true, 13, 37},    // the same, all in the first frame
                      BonusCase{22, false, 12, 63},  // exactly 12 s left
                      BonusCase{23, false, 12, 64},  // 11.98 s left
                      BonusCase{23, true, 12, 53}));

// ---------------------------------------------------------------------------
// The countdown

struct CountdownCase {
  const char* name;
  const char* button;  // tapped in `frame`, or null for none
  int frame;
  int playFrom;  // first frame in which a push moves the brick
};

void PrintTo(const CountdownCase& c, std::ostream* o) { *o << c.name; }

class GameCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(GameCountdown, PlayBeginsWhenTheCountdownSaysSo) {
  const CountdownCase& c = GetParam();
  for (int pushAt : {c.playFrom - 1, c.playFrom}) {
    GameDir dir;
    Script s;
    if (c.button) s.tap(c.frame, c.button);
    s.push(pushAt, "RIGHT");
    PlayResult r = play(dir, levelText(100, PUSH_PAIR), s,
                        {"--frames", std::to_string(c.playFrom + 5)});
    EXPECT_EQ(r.moves, pushAt == c.playFrom ? 1 : 0) << "push in frame " << pushAt << "\n" << r;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Skips, GameCountdown,
    ::testing::Values(
        // 3 for 500 ms, 2 and 1 for 1000 ms each, the start figure for 500 ms.
        CountdownCase{"NoButtons", nullptr, 0, 151},
        CountdownCase{"Help1StartsAtOnce", "HELP1", 10, 11},
        CountdownCase{"Help1DuringStartFigure", "HELP1", 130, 131},
        // X or B show the start figure for 500 ms.
        CountdownCase{"BShowsStartFigure", "B", 10, 36},
        CountdownCase{"XShowsStartFigure", "X", 60, 86},
        CountdownCase{"BDuringStartFigureChangesNothing", "B", 130, 151}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Loading and the tool mode's ends

TEST(GamePlayTool, ALevelThatCannotBeLoadedExitsWith3) {
  GameDir dir;
  dir.write("nodata.tvl", "seconds=10\nboard=board\n");
  struct {
    std::string file;
  } cases[] = {{dir.path("missing.tvl")}, {dir.path("nodata.tvl")}};
  for (const auto& c : cases) {
    gameRun_t r = dir.run({"--headless", "--fast", "--play", c.file, "--frames", "5"});
    EXPECT_EQ(r.status, 3) << c.file << "\n" << r.out;
    EXPECT_NE(r.out.find("Error: Couldn't init playfield.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Editor couldn't init game.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("result:"), std::string::npos) << r.out;
  }
}

TEST(GamePlayTool, ARunThatEndsFirstIsUnfinished) {
  struct {
    const char* name;
    Script script;
    std::vector<std::string> extra;
  } cases[] = {
      {"frames", Script(), {"--frames", "30"}},
      {"quit", Script().quit(30), {}},
      // Help1 in the editor's test play goes back to the editor's list.
      {"help1", Script().tap(1, "HELP1").tap(20, "HELP1"), {}},
  };
  for (auto& c : cases) {
    GameDir dir;
    PlayResult r = play(dir, levelText(100, {"11.2#2"}), c.script, c.extra);
    EXPECT_EQ(r.status, 4) << c.name << "\n" << r;
    EXPECT_EQ(r.outcome, "unfinished") << c.name << "\n" << r;
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_EQ(last.rfind("result: ", 0), 0u) << c.name << ": the result is the last line\n" << r;
  }
}

TEST(GamePlayTool, CampaignOptionsNeedThePlayedFile) {
  struct {
    std::vector<std::string> args;
    bool ok;
    int level, lives;
  } cases[] = {
      {{"--play", "l.tvl"}, true, -1, 0},
      {{"--play", "l.tvl", "--campaign", "0"}, true, 0, 0},
      {{"--play", "l.tvl", "--campaign=2", "--lives", "1"}, true, 2, 1},
      {{"--campaign", "0"}, false, 0, 0},
      {{"--play", "l.tvl", "--lives", "2"}, false, 0, 0},
      {{"--play", "l.tvl", "--campaign", "-1"}, false, 0, 0},
      {{"--play", "l.tvl", "--campaign", "0", "--lives", "0"}, false, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"tavrick"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    cliOptions_t opt;
    std::string err;
    const bool ok = cliParse(static_cast<int>(argv.size()), argv.data(), opt, err);
    EXPECT_EQ(ok, c.ok) << c.args.back() << ": " << err;
    if (ok && c.ok) {
      EXPECT_EQ(opt.playCampaignLevel, c.level);
      EXPECT_EQ(opt.playLives, c.lives);
    }
  }
}

// ---------------------------------------------------------------------------
// Restart

TEST(GameRestart, ASecondAStartsOverUnlessTheQuestionWasWithdrawn) {
  struct {
    const char* withdraw;  // tapped between the two presses of A, or null
    int moves;             // 1: the level went on; 0: it started over
  } cases[] = {{nullptr, 0}, {"UP", 1},   {"DOWN", 1}, {"LEFT", 1},
               {"RIGHT", 1}, {"X", 1},    {"B", 1}};
  // A lone brick of kind 3 to push, and a pair of 3s kept apart by a wall.
  const std::vector<std::string> rows = {".....3", ".....##", "", "", "", "3#3"};
  for (const auto& c : cases) {
    GameDir dir;
    Script s = skipCountdown();
    s.push(4, "RIGHT");
    s.tap(20, "A");
    if (c.withdraw) s.tap(22, c.withdraw);
    s.tap(24, "A");
    PlayResult r = play(dir, levelText(100, rows), s, {"--frames", "40"});
    EXPECT_EQ(r.moves, c.moves) << (c.withdraw ? c.withdraw : "none") << "\n" << r;
  }
}

// The first restart of an attempt fills the clock up to the level's limit
// again; a second one keeps what is left. The time played goes on in a
// campaign and starts over in a test play.
TEST(GameRestart, TheFirstRestartFillsTheClockAndTheNextKeepsWhatIsLeft) {
  // Restart after 2 s of play (and, the second time, 2 s more), then win
  // with a push 31 frames before the end.
  Script once = skipCountdown();
  once.tap(100, "A").tap(102, "A");
  once.tap(104, "HELP1");
  once.push(106, "RIGHT");
  Script twice = skipCountdown();
  twice.tap(100, "A").tap(102, "A");
  twice.tap(104, "HELP1");
  twice.tap(204, "A").tap(206, "A");
  twice.tap(208, "HELP1");
  twice.push(210, "RIGHT");
  struct {
    const char* name;
    const Script& script;
    std::vector<std::string> extra;
    int bonus;
    int seconds;
  } cases[] = {
      {"test play", once, {}, 20, 0},                    // 20 s - 0.62 s
      {"campaign", once, {"--campaign", "0"}, 20, 2},    // refilled: 20 s - 0.62 s
      {"campaign, twice", twice, {"--campaign", "0"}, 18, 4},  // 20 s - 2 s - 0.62 s
  };
  for (const auto& c : cases) {
    GameDir dir;
    PlayResult r = play(dir, levelText(20, PUSH_PAIR), c.script, c.extra);
    EXPECT_EQ(r.outcome, "won") << c.name << "\n" << r;
    EXPECT_EQ(r.score, 44 + c.bonus) << c.name << "\n" << r;
    EXPECT_EQ(r.time, c.seconds) << c.name << "\n" << r;
    EXPECT_EQ(r.moves, 1) << c.name << "\n" << r;
  }
}

// ---------------------------------------------------------------------------
// Losing

struct LossCase {
  const char* name;
  int seconds;
  std::vector<std::string> rows;
  int lostFrame;  // the frame in which the clock ran out or the level was found unsolvable
  int promptAfter;  // frames until "Press B" shows and B is taken
  int autoAfter;    // frames until the game moves on by itself
  const char* outcome;
};

void PrintTo(const LossCase& c, std::ostream* o) { *o << c.name; }

class GameLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(GameLoss, TheMessageWaitsForBThenMovesOnByItself) {
  const LossCase& c = GetParam();
  struct {
    int tapB;  // 0 for none
    int endFrame;
  } runs[] = {
      {0, c.lostFrame + c.autoAfter},
      {c.lostFrame + c.promptAfter - 1, c.lostFrame + c.autoAfter},  // too early: ignored
      {c.lostFrame + c.promptAfter, c.lostFrame + c.promptAfter},
  };
  for (const auto& run : runs) {
    GameDir dir;
    Script s = skipCountdown();
    if (run.tapB) s.tap(run.tapB, "B");
    PlayResult r = play(dir, levelText(c.seconds, c.rows), s);
    EXPECT_EQ(r.status, 1) << "B in frame " << run.tapB << "\n" << r;
    EXPECT_EQ(r.outcome, c.outcome) << r;
    EXPECT_EQ(r.score, 0) << r;
    EXPECT_EQ(endedAt(r), run.endFrame) << "B in frame " << run.tapB << "\n" << r;
  }
  // One frame before it moves on by itself the level is still there.
  GameDir dir;
  PlayResult r = play(dir, levelText(c.seconds, c.rows), skipCountdown(),
                      {"--frames", std::to_string(c.lostFrame + c.autoAfter - 1)});
  EXPECT_EQ(r.outcome, "unfinished") << r;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GameLoss,
    ::testing::Values(
        // 1 s of play runs out in frame 51; "Press B" after 3 s, on by itself after 10 s.
        LossCase{"OutOfTime", 1, {"1#1"}, 51, 151, 501, "timeout"},
        // A lone brick: unsolvable in the first frame of play; 1 s and 8 s.
        LossCase{"Unsolvable", 100, {"1"}, PLAY, 51, 401, "unsolvable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameLives, ALifeIsTakenOnlyInACampaign) {
  constexpr int MENUSTARTLEVEL = 2, MENUGAMEOVER = 4, MENUINTRO = 0;
  struct {
    const char* name;
    std::vector<std::string> extra;
    int lives;
    int menu;
  } cases[] = {
      {"test play", {}, 3, MENUINTRO},
      {"campaign, 3 lives", {"--campaign", "0", "--lives", "3"}, 2, MENUSTARTLEVEL},
      {"campaign, last life", {"--campaign", "0", "--lives", "1"}, 0, MENUGAMEOVER},
  };
  for (const auto& c : cases) {
    for (const char* why : {"timeout", "unsolvable"}) {
      GameDir dir;
      const bool timeout = std::strcmp(why, "timeout") == 0;
      Script s = skipCountdown();
      s.tap(timeout ? 300 : 100, "B");
      PlayResult r = play(dir, levelText(timeout ? 1 : 100, {timeout ? "1#1" : "1"}), s, c.extra);
      EXPECT_EQ(r.outcome, why) << c.name << "\n" << r;
      EXPECT_EQ(livesAndMenu(r), std::make_pair(c.lives, c.menu)) << c.name << ", " << why << "\n"
                                                                   << r;
    }
  }
}

// ---------------------------------------------------------------------------
// Start and stop pictures

TEST(GamePictures, TheStartPictureWaitsForBAfterHalfASecond) {
  const std::string header = "startimage=board.png\nstopimage=none\n";
  struct {
    int tapB;
    int playFrom;  // 0: still on the picture
  } cases[] = {
      {25, 0},   // 500 ms shown: too early, and the press is gone by frame 26
      {26, 177},  // B is taken, then the whole countdown
  };
  for (const auto& c : cases) {
    for (int pushAt : {c.playFrom ? c.playFrom - 1 : 176, c.playFrom ? c.playFrom : 177}) {
      GameDir dir;
      Script s;
      s.tap(c.tapB, "B");
      s.push(pushAt, "RIGHT");
      PlayResult r = play(dir, levelText(100, PUSH_PAIR, header), s, {"--frames", "185"});
      EXPECT_EQ(r.moves, c.playFrom && pushAt == c.playFrom ? 1 : 0)
          << "B in " << c.tapB << ", push in " << pushAt << "\n" << r;
    }
  }
}

TEST(GamePictures, TheStopPictureWaitsForBAndAMissingOneIsSkipped) {
  // The pair vanishes in frame 27; the bonus is counted at once with X held.
  Script s = skipCountdown();
  s.down(20, "X");
  s.tap(60, "B");
  struct {
    const char* header;
    int endFrame;
    const char* message;
  } cases[] = {
      {"stopimage=board.png\n", 60, nullptr},
      {"stopimage=nosuchpicture.png\n", 29, "Couldn't load '"},
  };
  for (const auto& c : cases) {
    GameDir dir;
    PlayResult r = play(dir, levelText(100, {"11"}, c.header), s);
    EXPECT_EQ(r.outcome, "won") << c.header << r;
    EXPECT_EQ(endedAt(r), c.endFrame) << c.header << r;
    if (c.message) {
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r;
      EXPECT_NE(r.out.find("nosuchpicture.png'\n"), std::string::npos) << r;
    }
  }
}

// ---------------------------------------------------------------------------
// Teleports

TEST(GameTeleport, AHeldBrickTakesTheCursorThroughATeleport) {
  // The brick under the cursor is pushed onto a teleport that drops it next
  // to the floor beside its partner's neighbour; a push left then makes the pair.
  const std::vector<std::string> rows = {".....1", ".....##", "", "", "", "1"};
  const std::string header = "teleport=6,5:2,10\n";
  for (bool holdB : {true, false}) {
    GameDir dir;
    Script s = skipCountdown();
    s.down(3, "B").tap(3, "RIGHT");
    if (holdB) {
      s.tap(12, "LEFT").up(14, "B");
    } else {
      s.up(4, "B").push(12, "LEFT");
    }
    PlayResult r = play(dir, levelText(100, rows, header), s, {"--frames", "300"});
    if (holdB) {
      EXPECT_EQ(r.outcome, "won") << r;
      EXPECT_EQ(r.moves, 2) << r;
    } else {
      EXPECT_EQ(r.outcome, "unfinished") << r;
      EXPECT_EQ(r.moves, 1) << r;
    }
  }
}

// ---------------------------------------------------------------------------
// The booked result

TEST(GameResult, ATestPlayIsBookedAsLevel0OfTheCurrentPack) {
  GameDir dir;
  // A private copy of the default pack that surely has a level 0.
  std::string pack = dir.path("packs/000_tavrick");
  ASSERT_EQ(std::system(("rm '" + dir.path("packs") + "' && mkdir -p '" + dir.path("packs") +
                         "' && cp -rs '" TAVRICK_SOURCE_DIR "/packs/000_tavrick' '" +
                         dir.path("packs") + "/' && mkdir -p '" + pack + "/levels'")
                            .c_str()),
            0);
  if (!dir.exists("packs/000_tavrick/levels/level0.tvl"))
    dir.write("packs/000_tavrick/levels/level0.tvl", levelText(100, {"11"}));
  // Without --save a test play books nothing: the player's campaign stays
  // as it was.
  PlayResult r = play(dir, levelText(13, PUSH_PAIR), skipCountdown().push(7, "RIGHT"));
  ASSERT_EQ(r.outcome, "won") << r;
  EXPECT_FALSE(dir.exists("highscores/000_tavrick.hig")) << r;
  EXPECT_FALSE(dir.exists("settings.ini")) << r;
  r = play(dir, levelText(13, PUSH_PAIR), skipCountdown().push(7, "RIGHT"), {"--save"});
  ASSERT_EQ(r.outcome, "won") << r;
  std::ifstream f(dir.path("highscores/000_tavrick.hig"), std::ios::binary);
  ASSERT_TRUE(f) << r;
  int32_t header[4] = {};
  f.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header[1], 0) << "progress";
  ASSERT_GE(header[2], 1);
  char name[12];
  int32_t entry[5] = {};
  f.read(name, sizeof name);
  f.read(reinterpret_cast<char*>(entry), sizeof entry);
  ASSERT_TRUE(f);
  EXPECT_EQ(entry[0], 0) << "level";
  EXPECT_EQ(entry[1], r.score);
  EXPECT_EQ(entry[2], r.time);
  EXPECT_EQ(entry[3], r.moves);
  EXPECT_EQ(entry[4], r.combos);
}

// ---------------------------------------------------------------------------
// The side panel and the messages, read off screenshots

// A picture converted to 32-bit RGB so that pixels compare simply.
struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return;
    SDL_PixelFormat fmt{};
    fmt.BitsPerPixel = 32;
    fmt.BytesPerPixel = 4;
    fmt.Rmask = 0x00ff0000;
    fmt.Gmask = 0x0000ff00;
    fmt.Bmask = 0x000000ff;
    fmt.Rshift = 16;
    fmt.Gshift = 8;
    fmt.Bshift = 0;
    s = SDL_ConvertSurface(raw, &fmt, SDL_SWSURFACE);
    SDL_FreeSurface(raw);
  }
  ~Picture() {
    if (s) SDL_FreeSurface(s);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  // The pixel cut to the 5-6-5 precision of the screen.
  uint32_t at(int x, int y) const {
    uint32_t p = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xffffff;
    return p & 0xf8fcf8;
  }
};

// Whether `text` is written in the font picture `font` (glyphs w x h) with its
// first glyph at (x, y): every non-transparent glyph pixel must be on screen.
::testing::AssertionResult textAt(const Picture& shot, const Picture& font, int w, int h,
                                  const std::string& text, int x, int y) {
  if (!shot.s || !font.s) return ::testing::AssertionFailure() << "picture missing";
  const uint32_t cyan = 0x00fcf8;
  for (size_t i = 0; i < text.size(); i++) {
    int k = static_cast<unsigned char>(text[i]) - 32;
    if (k <= 0 || k > 90) continue;
    int gx = (k % 16) * w, gy = (k / 16) * h;
    int drawn = 0;
    for (int py = 0; py < h; py++)
      for (int px = 0; px < w; px++) {
        uint32_t g = font.at(gx + px, gy + py);
        if (g == cyan) continue;
        drawn++;
        if (shot.at(x + static_cast<int>(i) * w + px, y + py) != g)
          return ::testing::AssertionFailure()
                 << "'" << text[i] << "' of \"" << text << "\" differs at (" << px << ", " << py
                 << ")";
      }
    if (drawn == 0) return ::testing::AssertionFailure() << "glyph '" << text[i] << "' is empty";
  }
  return ::testing::AssertionSuccess();
}

int centred(const std::string& text, int x, int w) { return x - static_cast<int>(text.size()) * w / 2; }

TEST(GamePanel, TheClockShowsMinutesAboveOneMinuteAndSecondsBelow) {
  struct {
    int frame;  // after Help1 in frame 1 the clock has run (frame - 1) * 20 ms
    const char* clock;
  } cases[] = {{1, "1;02"}, {26, "1;01"}, {100, "1;00"}, {101, "60"}, {151, "59"}};
  GameDir dir;
  std::vector<std::string> extra = {"--frames", "160"};
  for (const auto& c : cases) {
    extra.push_back("--shot");
    extra.push_back(std::to_string(c.frame) + ":" + dir.path("f" + std::to_string(c.frame) + ".png"));
  }
  PlayResult r = play(dir, levelText(62, {"1#1"}), skipCountdown(), extra);
  ASSERT_EQ(r.outcome, "unfinished") << r;
  Picture font(std::string(TAVRICK_SOURCE_DIR) + "/packs/000_tavrick/themes/chars/charmap1.png");
  for (const auto& c : cases) {
    Picture shot(dir.path("f" + std::to_string(c.frame) + ".png"));
    EXPECT_TRUE(textAt(shot, font, 18, 24, c.clock, centred(c.clock, 47, 18), 94))
        << "frame " << c.frame;
  }
}

TEST(GamePanel, TheRestartQuestionAndTheStartPrompt) {
  GameDir dir;
  // Restart question: A in frame 10, shown from then on.
  {
    Script s = skipCountdown();
    s.tap(10, "A");
    PlayResult r = play(dir, levelText(100, {"1#1"}), s,
                        {"--frames", "12", "--shot", "9:" + dir.path("q9.png"), "--shot",
                         "11:" + dir.path("q11.png")});
    Picture big(std::string(TAVRICK_SOURCE_DIR) + "/data/menu/charmap1.png");
    Picture small(std::string(TAVRICK_SOURCE_DIR) + "/data/menu/charmap0.png");
    // On a band across the board (centred on x 200), clear of the side
    // panel: the question is too wide for one line of the large font.
    const std::string q1 = "Restart", q2 = "Level?", a = "Press A to confirm";
    Picture before(dir.path("q9.png")), after(dir.path("q11.png"));
    EXPECT_FALSE(textAt(before, big, 18, 24, q1, centred(q1, 200, 18), 88));
    EXPECT_TRUE(textAt(after, big, 18, 24, q1, centred(q1, 200, 18), 88));
    EXPECT_TRUE(textAt(after, big, 18, 24, q2, centred(q2, 200, 18), 114));
    EXPECT_TRUE(textAt(after, small, 9, 12, a, centred(a, 200, 9), 140));
  }
  // Start picture: "Press B to Play" once it has been shown for more than 4 s.
  {
    PlayResult r = play(dir, levelText(100, {"1#1"}, "startimage=board.png\n"), Script(),
                        {"--frames", "202", "--shot", "200:" + dir.path("p200.png"), "--shot",
                         "201:" + dir.path("p201.png")});
    Picture font(std::string(TAVRICK_SOURCE_DIR) + "/packs/000_tavrick/themes/chars/charmap0.png");
    const std::string p = "Press B to Play";
    Picture before(dir.path("p200.png")), after(dir.path("p201.png"));
    EXPECT_FALSE(textAt(before, font, 9, 12, p, centred(p, 160, 9), 200));
    EXPECT_TRUE(textAt(after, font, 9, 12, p, centred(p, 160, 9), 200));
  }
}

}  // namespace

// A level of a pack plays in that pack's theme, whatever pack the settings
// chose; a level elsewhere keeps the chosen pack.
TEST(GamePlayTool, APackLevelPlaysInItsOwnPack) {
  GameDir dir;
  gameRun_t r = dir.run({"--headless", "--fast", "--frames", "2", "--play",
                         std::string(TAVRICK_SOURCE_DIR) + "/packs/010_machines/levels/level0.tvl"});
  const std::size_t last = r.out.rfind("packSet(); Selected pack");
  ASSERT_NE(last, std::string::npos) << r.out;
  EXPECT_EQ(r.out.compare(last, 50, "packSet(); Selected pack 'packs/010_machines' Load"), 0) << r.out;

  dir.write("mine.tvl", levelText(30, PUSH_PAIR));
  r = dir.run({"--headless", "--fast", "--frames", "2", "--play", dir.path("mine.tvl")});
  EXPECT_EQ(r.out.find("Selected pack 'packs/010_machines'"), std::string::npos) << r.out;
}
