// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's real output, captured by SDL's disk audio driver while the
// frames run in real time, and judged on its samples: effects start with the
// frame that played them, songs change without a click or a gap, and the sum
// stays under full scale at full volume.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/sound.h"
#include "io/settings.h"
#include "platform/ticks.h"
#include "support/audio_capture.h"
#include "support/gfx_fixture.h"
#include "support/sound_testutil.h"
#include "ui/menu.h"
#include "platform/states.h"

using namespace sndtest;

namespace {

class Capture : public ::testing::Test {
 protected:
  std::string dir, oldCwd, raw;
  uint32_t deadline = 0;

  void SetUp() override {
    dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    char* cwd = getcwd(nullptr, 0);
    oldCwd = cwd ? cwd : ".";
    std::free(cwd);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(std::system("mkdir -p data packs/000_tavrick"), 0);
    raw = dir + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ASSERT_NE(gfxtest::screen(), nullptr);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The game's clock in 20 ms frames, paced to real time like the mixer.
    ticksSetMode(CLOCK_FIXED);
    *setting() = settings_t{};
    setMenu(MENUMAIN);
    testing::internal::CaptureStdout();
    ASSERT_EQ(initSound(), 1);
    testing::internal::GetCapturedStdout();
    volumes(128, 128);
    deadline = SDL_GetTicks();
  }
  void TearDown() override {
    soundCleanUp();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "chdir back failed";
    removeTree(dir);
  }

  static void volumes(int snd, int mus) {
    setting()->soundVol = snd;
    setting()->musicVol = mus;
    soundSetSndVol(snd);
    soundSetMusVol(mus);
  }
  // One main-loop frame, 20 ms after the previous one by the wall clock.
  void frame(int state) {
    deadline += FRAME_MS;
    const uint32_t now = SDL_GetTicks();
    // After a pause of the test's own (making its tunes), no burst of
    // frames to catch up.
    if (static_cast<int32_t>(now - deadline) > FRAME_MS) deadline = now;
    if (static_cast<int32_t>(deadline - now) > 0) SDL_Delay(deadline - now);
    ticksAdvance(FRAME_MS);
    frameStart();
    soundRun(nullptr, state, menuMusicHold());
  }
  void frames(int n, int state) {
    for (int i = 0; i < n; ++i) frame(state);
  }
  // Closes the mixer, which completes the file, and reads it. lead is set to
  // the frames the driver wrote before the mixer's first buffer: a frame
  // counted by soundMixStats() sits at lead + that count in the file.
  capture::pcm_t finish(long long* lead = nullptr) {
    SDL_Delay(100);
    soundCleanUp();
    // Counted after the close: on a busy machine a buffer may be mixed
    // while the mixer shuts down, and it is in the file too.
    const long long mixed = soundMixStats().mixedFrames;
    capture::pcm_t p = capture::readRaw(raw);
    if (lead) *lead = static_cast<long long>(p.frames()) - mixed;
    return p;
  }
};

}  // namespace

// Effects 40 ms and more apart each begin in the first buffer mixed after
// the frame that asked for them: none waits longer than one buffer (23 ms),
// and none starts together with one asked for in an earlier buffer (two at
// once would be twice as loud).
TEST_F(Capture, EffectsStartInTheBufferAfterTheirFrame) {
  writeTone("click.wav", 5, 1000, 12000);
  ASSERT_EQ(loadSample("click.wav", SND_BRICKMOVE), 1);
  const std::vector<int> playAt = {5, 7, 9, 11, 14, 16, 25, 27, 30, 33};
  std::vector<long long> mixedAt;
  for (int f = 1; f <= 40; ++f) {
    frame(STATEMENU);
    if (std::find(playAt.begin(), playAt.end(), f) != playAt.end()) {
      mixedAt.push_back(soundMixStats().mixedFrames);
      sndPlay(SND_BRICKMOVE, 160);
    }
  }
  const int buffer = soundBufferFrames();
  EXPECT_EQ(buffer, 1024);
  long long lead = 0;
  const capture::pcm_t p = finish(&lead);
  // The disk driver writes one buffer of its own before the mixer's first.
  EXPECT_GE(lead, 0);
  EXPECT_LE(lead, buffer);
  // Requests in one buffer start together, by design; a machine too busy to
  // keep the frames 40 ms apart may make a few such pairs.
  std::vector<long long> starts = mixedAt;
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  EXPECT_GE(starts.size(), playAt.size() - 2);
  const std::vector<capture::onset_t> on = capture::onsets(p, 2000);
  ASSERT_EQ(on.size(), starts.size());
  for (size_t i = 0; i < on.size(); ++i) {
    SCOPED_TRACE("effect " + std::to_string(i));
    // The first buffer mixed after the call holds its start (the tone
    // needs a few samples to rise above the threshold).
    const long long at = static_cast<long long>(on[i].frame) - lead;
    EXPECT_GE(at, starts[i]);
    EXPECT_LE(at, starts[i] + buffer + 16);
  }
}

// A new level song replaces the one playing, and a state change swaps the
// menu tune for the level song: each time the old tune fades out to nothing
// before the new one rises, with no sample step larger than the loudest tone's
// own and no pause between them.
TEST_F(Capture, SongChangesFadeWithoutClickOrGap) {
  ASSERT_TRUE(writeOggTone("data/menu-music.ogg", 20000, 440));
  ASSERT_TRUE(writeOggTone("packs/000_tavrick/song1.ogg", 20000, 660));
  ASSERT_TRUE(writeOggTone("packs/000_tavrick/song2.ogg", 20000, 880));
  soundSetMusic();
  frames(90, STATEMENU);
  const long long menuToPlay = soundMixStats().mixedFrames;
  setMenu(MENUSTARTLEVEL);
  testing::internal::CaptureStdout();
  loadSamples("themes/none", std::string("song1.ogg"));
  frames(75, STATEPLAY);
  const long long songToSong = soundMixStats().mixedFrames;
  loadSamples("themes/none", std::string("song2.ogg"));
  testing::internal::GetCapturedStdout();
  frames(75, STATEPLAY);
  long long end = soundMixStats().mixedFrames;
  long long lead = 0;
  const capture::pcm_t p = finish(&lead);
  end += lead;

  // The 880 Hz song at full volume has the largest steps of the three tunes.
  const capture::step_t steady = capture::largestStep(p, end - capture::RATE / 5, end);
  ASSERT_GT(steady.size, 500);
  for (long long change : {menuToPlay, songToSong}) {
    SCOPED_TRACE(change == menuToPlay ? "menu tune to level song" : "level song to level song");
    const long long at = change + lead;
    const capture::step_t s = capture::largestStep(p, at, at + capture::RATE * 3 / 2);
    EXPECT_LE(s.size, steady.size * 11 / 10) << "at frame " << s.frame;
    const size_t gap = capture::longestQuiet(p, at, at + capture::RATE * 3 / 2);
    // The last step of the fade is silent, then the next tune starts within
    // a frame and a buffer (46 ms here); a busy machine may hold the frame
    // back a little, but no silence a listener hears as a pause between
    // tunes (a tenth of a second) is allowed.
    EXPECT_LE(capture::ms(gap), 100.0);
    std::printf("song change: largest step %d (steady tone %d), longest silence %.1f ms\n", s.size,
                steady.size, capture::ms(gap));
  }
}

// Full-scale music under a victory and a volley of rocket bursts, at every
// pair of volumes from the options' steps: the sum never reaches full scale,
// and a single sound alone keeps its level.
TEST_F(Capture, LoudestMomentsStayUnderFullScale) {
  ASSERT_TRUE(writeOggTone("data/menu-music.ogg", 20000, 440, 0.95f));
  writeTone("loud.wav", 300, 330, 31000);
  ASSERT_EQ(loadSample("loud.wav", SND_VICTORY), 1);
  ASSERT_EQ(loadSample("loud.wav", SND_ROCKETBOOM), 1);
  soundSetMusic();
  frames(100, STATEMENU);  // the tune's fade-in is over
  for (int vol : {128, 96, 64, 32}) {
    volumes(vol, vol);
    sndPlay(SND_VICTORY, 0);
    for (int i = 0; i < 4; ++i) sndPlay(SND_ROCKETBOOM, 80 * i);
    frames(20, STATEMENU);
  }
  // One sound alone, the music silenced: as loud as it was made.
  volumes(128, 0);
  frames(10, STATEMENU);
  const long long single = soundMixStats().mixedFrames;
  sndPlay(SND_VICTORY, 160);
  frames(20, STATEMENU);
  long long lead = 0;
  const capture::pcm_t p = finish(&lead);
  EXPECT_EQ(capture::fullScaleSamples(p), 0);
  EXPECT_LT(capture::peak(p), 32767);
  capture::pcm_t alone;
  alone.left.assign(p.left.begin() + single + lead, p.left.end());
  alone.right.assign(p.right.begin() + single + lead, p.right.end());
  // Panned to the middle: about half of 31000 on each side.
  EXPECT_NEAR(capture::peak(alone), 31000 / 2, 31000 / 20);
  std::printf("loudest moments: peak %d, %d samples at full scale, %lld frames limited\n",
              capture::peak(p), capture::fullScaleSamples(p), soundMixStats().limitedFrames);
}
