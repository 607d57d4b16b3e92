// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "audio/sound.h"
#include "support/sound_testutil.h"
#include "platform/ticks.h"

using namespace sndtest;

namespace {

// Brings SDL's audio and the mixer up in a fresh temporary directory and
// leaves the module as it was at start-up afterwards.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    ticksSetMode(CLOCK_FAST);
    // No sound card in a test run, and none wanted.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    testing::internal::CaptureStdout();
    ASSERT_EQ(initSound(), 1);
    testing::internal::GetCapturedStdout();  // the menu effects may be absent here
  }
  void TearDown() override {
    soundCleanUp();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    removeTree(dir);
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }

  std::string dir;
};

int channelsPlaying() { return Mix_Playing(-1); }

}  // namespace

TEST(SoundRate, PlayOnceAtMostEvery50ms) {
  ticksSetMode(CLOCK_FAST);
  struct Case {
    int gapMs;
    int plays;
  } cases[] = {{0, 1}, {30, 1}, {49, 1}, {50, 2}, {200, 2}};
  for (const Case& c : cases) {
    ticksAdvance(1000);
    int before = sndPlayedCount(SND_BRICKBREAK);
    sndPlayOnce(SND_BRICKBREAK, 100);
    ticksAdvance(c.gapMs);
    sndPlayOnce(SND_BRICKBREAK, 100);
    EXPECT_EQ(sndPlayedCount(SND_BRICKBREAK) - before, c.plays) << "gap " << c.gapMs;
  }
  // The limit is per slot, and a plain play neither counts against it nor is
  // held back by it.
  ticksAdvance(1000);
  int bb = sndPlayedCount(SND_BRICKBREAK), tp = sndPlayedCount(SND_TELEPORTED);
  sndPlay(SND_BRICKBREAK, 0);
  sndPlayOnce(SND_BRICKBREAK, 0);
  sndPlayOnce(SND_TELEPORTED, 0);
  sndPlay(SND_BRICKBREAK, 0);
  EXPECT_EQ(sndPlayedCount(SND_BRICKBREAK) - bb, 3);
  EXPECT_EQ(sndPlayedCount(SND_TELEPORTED) - tp, 1);
}

TEST_F(SoundTest, LoadSampleKeepsSameFileAndNeverRetriesMissingOne) {
  writeTone(path("a.wav"), 300);
  const std::string missing = path("missing.wav");
  ASSERT_EQ(mkfifo(path("pipe.ogg").c_str(), 0600), 0);
  struct Step {
    std::string file;
    int result;
    bool warns;
    bool audible;  // whether the slot then plays something
  } steps[] = {
      {path("a.wav"), 1, false, true},
      // The file is gone, but the slot already holds it: nothing is read.
      {"<delete a.wav>", 0, false, true},
      {path("a.wav"), 1, false, true},
      {missing, 0, true, false},
      // The same missing name again: no second attempt, no second warning,
      // even once the file appears.
      {missing, 1, false, false},
      {"<create missing.wav>", 0, false, false},
      {missing, 1, false, false},
      // Another name is loaded afresh (and a.wav is gone by now).
      {path("a.wav"), 0, true, false},
      // A pipe is not a sound file, and opening it would block: it is
      // refused, and said to be what it is.
      {path("pipe.ogg"), 0, true, false},
  };
  for (const Step& s : steps) {
    if (s.file == "<delete a.wav>") {
      ASSERT_EQ(std::remove(path("a.wav").c_str()), 0);
      continue;
    }
    if (s.file == "<create missing.wav>") {
      writeTone(missing, 300);
      continue;
    }
    testing::internal::CaptureStdout();
    int r = loadSample(s.file, SND_CLICK);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, s.result) << s.file;
    const std::string warning = s.file == path("pipe.ogg")
                                    ? "   Warning: '" + s.file + "' skipped: it is a named pipe, not a regular file.\n"
                                    : "loadSample(); Warning: Couldn't load " + s.file + "\n";
    EXPECT_EQ(out, s.warns ? warning : "") << s.file;
    Mix_HaltChannel(-1);
    sndPlay(SND_CLICK, 160);
    EXPECT_EQ(channelsPlaying() > 0, s.audible) << s.file;
  }
}

TEST_F(SoundTest, TakesLowestFreeChannelAndDropsWhenAllAreBusy) {
  writeTone(path("long.wav"), 5000, 440);
  writeTone(path("other.wav"), 5000, 880);
  ASSERT_EQ(loadSample(path("long.wav"), SND_BRICKMOVE), 1);
  ASSERT_EQ(loadSample(path("other.wav"), SND_VICTORY), 1);
  for (int i = 0; i < 16; ++i) sndPlay(SND_BRICKMOVE, 160);
  ASSERT_EQ(channelsPlaying(), 16);
  Mix_Chunk* longChunk = Mix_GetChunk(0);

  // All sixteen busy: the new effect is dropped and nothing is cut off.
  sndPlay(SND_VICTORY, 160);
  EXPECT_EQ(channelsPlaying(), 16);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(Mix_GetChunk(c), longChunk) << "channel " << c;

  // Free channels 9 and 5: the next effects take 5, then 9.
  Mix_HaltChannel(9);
  Mix_HaltChannel(5);
  sndPlay(SND_VICTORY, 160);
  EXPECT_NE(Mix_GetChunk(5), longChunk);
  EXPECT_EQ(Mix_GetChunk(9), longChunk);
  EXPECT_FALSE(Mix_Playing(9));
  sndPlay(SND_VICTORY, 160);
  EXPECT_TRUE(Mix_Playing(9));
  EXPECT_EQ(Mix_GetChunk(9), Mix_GetChunk(5));
}

TEST_F(SoundTest, EmptySlotPlaysNothing) {
  // Slot 4 is never loaded, the level slots are empty before a level.
  for (int slot : {4, int(SND_ROCKETBOOM), int(SND_ROCKETLAUNCH)}) {
    sndPlay(slot, 160);
    EXPECT_EQ(channelsPlaying(), 0) << "slot " << slot;
  }
  sndPlay(-1, 160);
  sndPlay(SND_NUMSLOTS, 160);
  EXPECT_EQ(channelsPlaying(), 0);
}

namespace {
// Plays one effect at posX through SDL's disk audio driver and returns the
// energy that reached the left and the right channel of the output file.
struct Energy {
  double left = 0, right = 0;
};
Energy playThroughDisk(const std::string& dir, int posX) {
  Energy e;
  const std::string out = dir + "/out" + std::to_string(posX) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ADD_FAILURE() << SDL_GetError();
    return e;
  }
  testing::internal::CaptureStdout();
  int ok = initSound();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ok, 1);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  EXPECT_EQ(freq, 44100);
  EXPECT_EQ(format, AUDIO_S16LSB);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(loadSample(dir + "/fx.wav", SND_ROCKETBOOM), 1);
  sndPlay(SND_ROCKETBOOM, posX);
  EXPECT_EQ(Mix_Playing(0), 1);
  for (int i = 0; i < 200 && Mix_Playing(-1); ++i) SDL_Delay(10);
  SDL_Delay(300);  // let the last buffers reach the file
  soundCleanUp();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  std::ifstream f(out, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  for (size_t i = 0; i + 3 < raw.size(); i += 4) {
    auto sample = [&](size_t at) {
      return static_cast<int16_t>(static_cast<uint8_t>(raw[at]) | (static_cast<uint8_t>(raw[at + 1]) << 8));
    };
    double l = sample(i), r = sample(i + 2);
    e.left += l * l;
    e.right += r * r;
  }
  return e;
}
}  // namespace

TEST(SoundDisk, PlayedEffectReachesTheOutputPanned) {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::string dir = makeTempDir();
  ASSERT_FALSE(dir.empty());
  writeTone(dir + "/fx.wav", 150);
  struct Case {
    int posX;
    bool leftHeard, rightHeard;
  } cases[] = {{0, true, false}, {160, true, true}, {320, false, true}};
  for (const Case& c : cases) {
    Energy e = playThroughDisk(dir, c.posX);
    // A 150 ms tone at amplitude 8000 carries about 3e11 per channel.
    EXPECT_EQ(e.left > 1e10, c.leftHeard) << "x " << c.posX << " left " << e.left;
    EXPECT_EQ(e.right > 1e10, c.rightHeard) << "x " << c.posX << " right " << e.right;
    if (c.leftHeard && c.rightHeard) {
      // Centre: 128 left against 127 right, nearly even.
      EXPECT_NEAR(e.left / e.right, (128.0 * 128) / (127.0 * 127), 0.05) << "x " << c.posX;
    }
  }
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  removeTree(dir);
}
