// SPDX-License-Identifier: GPL-3.0-or-later
// The real binary with SDL's disk audio driver: the game's effects and its
// menu tune really reach the sound output, and what is absent or silenced
// does not.
#include "gfx/draw.h"
#include "support/menu_testutil.h"
#include "support/tavrick_run.h"

#include <cstdint>

#include "support/sound_testutil.h"

namespace {
// Sum of squares of every 16-bit sample in a raw output file.
double energy(const std::string& raw) {
  double e = 0;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    double s = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
    e += s * s;
  }
  return e;
}
}  // namespace

TEST(EndToEndSound, MenuTuneReachesTheOutputUnlessSilenced) {
  struct Case {
    const char* settings;
    bool heard;
  } cases[] = {{nullptr, true}, {"disablemusic=1\n", false}, {"musicvol=0\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "default settings");
    GameDir g;
    // Our own tune instead of the shipped one.
    ASSERT_EQ(std::system(("rm -f '" + g.path("data") + "' && mkdir '" + g.path("data") + "'").c_str()), 0);
    ASSERT_TRUE(sndtest::writeOggTone(g.path("data/menu-music.ogg"), 5000));
    if (c.settings) g.write("settings.ini", c.settings);
    // Real pacing (no --fast): the mixer plays in real time while the
    // frames run.
    gameRun_t r = g.runRaw({"env", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk",
                            "SDL_DISKAUDIOFILE=" + g.path("out.raw"), TAVRICK_BINARY, "-C", g.dir(),
                            "--frames", "50"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string raw = g.read("out.raw");
    // 1 s of 16-bit stereo at 44.1 kHz is 176400 bytes; allow for buffering.
    EXPECT_GT(raw.size(), 100000u);
    // A quarter-amplitude tone fading in gives far more than 1e12 in a second.
    EXPECT_EQ(energy(raw) > 1e10, c.heard) << energy(raw);
    if (!c.heard) {
      EXPECT_EQ(energy(raw), 0.0);
    }
  }
}

TEST(EndToEndSound, LevelEffectsReachTheOutput) {
  // The countdown before a level plays its effects; the music is off so that
  // they are all there is to hear.
  struct Case {
    bool withSamples;
    bool heard;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withSamples ? "with samples" : "without samples");
    GameDir g;
    // A copy of the packs, so that the level's sound directory can be ours.
    ASSERT_EQ(std::system(("rm -f '" + g.path("packs") + "' && cp -r '" TAVRICK_SOURCE_DIR "/packs' '" +
                           g.path("packs") + "'")
                              .c_str()),
              0);
    const std::string snd = g.path("packs/000_tavrick/themes/e2etest");
    ASSERT_EQ(std::system(("mkdir -p '" + snd + "'").c_str()), 0);
    if (c.withSamples) {
      for (const char* f : {"countdown.ogg", "start.ogg", "victory.ogg"})
        ASSERT_TRUE(sndtest::writeOggTone(snd + "/" + f, 300));
    }
    // An empty board: the countdown, then a win at once.
    std::string level =
        "author=Test\nlevelname=Sound\nseconds=60\nboard=board\ntileset=tiles\n"
        "sounddir=e2etest\nmusic=song1.ogg\ncharmap=charmap\ncursor=cursor.png\n"
        "startimage=none\nstopimage=none\n[data]\n";
    for (int row = 0; row < 11; ++row) level += std::string(22, '0') + "\n";
    g.write("level.tvl", level);
    g.write("settings.ini", "disablemusic=1\n");
    gameRun_t r = g.runRaw({"env", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk",
                            "SDL_DISKAUDIOFILE=" + g.path("out.raw"), TAVRICK_BINARY, "-C", g.dir(),
                            "--play", g.path("level.tvl"), "--frames", "100"});
    EXPECT_NE(r.out.find("result: "), std::string::npos) << r.out << r.err;
    const std::string raw = g.read("out.raw");
    EXPECT_GT(raw.size(), 100000u);
    EXPECT_EQ(energy(raw) > 1e10, c.heard) << energy(raw);
    if (!c.heard) {
      EXPECT_EQ(energy(raw), 0.0);
    }
  }
}

// No sound device (a driver that cannot start, or one that starts but has no
// device): the game says so once, plays the same level to the same end, draws
// the same frames, and exits 0.
TEST(EndToEndSound, WithoutASoundDeviceTheGameRunsTheSameInSilence) {
  const std::string level = TAVRICK_SOURCE_DIR "/packs/000_tavrick/levels/level0.tvl";
  const std::string replay = TAVRICK_FIXTURES "/replays/000_tavrick/level0.txt";
  auto runWith = [&](GameDir& g, const std::string& driver) {
    return g.runRaw({"env", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=" + driver, TAVRICK_BINARY, "-C",
                     g.dir(), "--fast", "--play", level, "--replay", replay, "--shot",
                     "120:" + g.path("shot.png"), "--shot", "200:" + g.path("shot2.png"), "--shot",
                     "20:" + g.path("start.png")});
  };
  GameDir ref;
  const gameRun_t heard = runWith(ref, "dummy");
  ASSERT_EQ(heard.status, 0) << heard.out << heard.err;
  EXPECT_EQ(heard.out.find("Sound is off"), std::string::npos);
  struct Case {
    const char* driver;
    const char* reason;  // part of SDL's words in the message
  } cases[] = {{"nosuchdriver", "nosuchdriver"}, {"alsa", "ALSA"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    GameDir g;
    const gameRun_t r = runWith(g, c.driver);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const size_t at = r.out.find("Sound is off: no sound device (");
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_EQ(line.back(), ')');
    EXPECT_EQ(r.out.find("Couldn't init sound."), std::string::npos);
    // Everything else the game says is what it says with sound.
    auto rest = [](std::string out) {
      for (const char* drop : {"Sound is off:", "Couldn't open audio:"}) {
        const size_t p = out.find(drop);
        if (p != std::string::npos) out.erase(p, out.find('\n', p) - p + 1);
      }
      return out;
    };
    EXPECT_EQ(rest(r.out), rest(heard.out));
    EXPECT_EQ(g.read("shot.png"), ref.read("shot.png"));
    EXPECT_EQ(g.read("shot2.png"), ref.read("shot2.png"));
    // The player is told on screen, for the first two seconds: on the board,
    // clear of the side panel.
    EXPECT_TRUE(menutest::textAt(menutest::loadShot(g.path("start.png")).get(), 0, "Sound is off", BOARD_LEFT + (320 - BOARD_LEFT) / 2, 114));
    EXPECT_FALSE(menutest::textAt(menutest::loadShot(ref.path("start.png")).get(), 0, "Sound is off", BOARD_LEFT + (320 - BOARD_LEFT) / 2, 114));
  }
}
