// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/gfx_fixture.h"
#include "platform/fetch.h"
#include "platform/input.h"
#include "io/mbrowse.h"
#include "ui/menu.h"
#include "io/settings.h"
#include "audio/sound.h"
#include "support/sound_testutil.h"
#include "platform/states.h"
#include "gfx/text.h"
#include "platform/ticks.h"

using namespace sndtest;

namespace {

const char* const LEVEL_SAMPLES[] = {"click.ogg",      "brickmove.ogg", "brickgrab.ogg",
                                     "brickbreak.ogg", "scoretick.ogg", "rocketboom.ogg",
                                     "rocketlaunch.ogg", "countdown.ogg", "start.ogg",
                                     "timeout.ogg",    "victory.ogg",   "onewaymove.ogg",
                                     "teleported.ogg"};

std::vector<std::string> lines(const std::string& out) {
  std::vector<std::string> v;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The mixer on the dummy driver, the buttons on SDL's event queue and the
// game's clock in fixed 20 ms frames, inside a fresh directory that plays the
// game's data directory.
class Music : public ::testing::Test {
 protected:
  std::string dir, oldCwd;

  void SetUp() override {
    dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    char* cwd = getcwd(nullptr, 0);
    oldCwd = cwd ? cwd : ".";
    std::free(cwd);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(gfxtest::screen(), nullptr);  // video up: the event queue needs it
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    ticksSetMode(CLOCK_FAST);
    initControls();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    resetBtnAll();
    *setting() = settings_t{};
    setMenu(MENUINTRO);
    testing::internal::CaptureStdout();
    ASSERT_EQ(initSound(), 1);
    testing::internal::GetCapturedStdout();
    ticksAdvance(1000);
    frameStart();
  }
  void TearDown() override {
    fetchSetAsker(nullptr);
    soundCleanUp();
    fileListFree();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_JOYSTICK);
    if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "chdir back failed";
    removeTree(dir);
  }

  static void mkdirs(const std::string& path) {
    std::string cmd = "mkdir -p '" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static void button(int hw, bool down) {
    inputPushAnalogEvent(hw, down);
  }
  // One main-loop frame of 20 ms: buttons, then the audio with the state the
  // handler returned.
  static void frame(int state, Surface* scr = nullptr) {
    ticksAdvance(FRAME_MS);
    frameStart();
    runControls();
    soundRun(scr, state, menuMusicHold());
  }
  static void frames(int n, int state) {
    for (int i = 0; i < n; ++i) frame(state);
  }
  // A frame in which the player presses (and then lets go of) a button.
  static void pressFrame(int hw, int state, Surface* scr = nullptr) {
    button(hw, true);
    frame(state, scr);
    button(hw, false);
  }
  static std::vector<std::string> songsInListOrder() {
    std::vector<std::string> names;
    if (listItem* l = fileList())
      for (listItem* it = l->next; it; it = it->next)
        if (!listData<fileListItem_t>(it)->dir) names.push_back(listData<fileListItem_t>(it)->name);
    return names;
  }
  static void waitForSongEnd() {
    // A ceiling only a stuck mixer reaches: the song ends when the mixer's
    // thread has played it, however late a busy machine runs that thread.
    for (int i = 0; i < 6000 && Mix_PlayingMusic(); ++i) SDL_Delay(10);
    ASSERT_FALSE(Mix_PlayingMusic()) << "song did not end";
  }
};

}  // namespace

TEST_F(Music, NextLevelOfSameThemeAndSongReloadsNothingAndKeepsTheSongGoing) {
  const std::string pack = "packs/000_tavrick/";
  mkdirs(pack + "themes/stone");
  mkdirs(pack + "themes/bare");
  for (const char* f : LEVEL_SAMPLES) writeTone(pack + "themes/stone/" + f, 100);
  // Long enough that a slow (sanitizer) run cannot play them out in real time.
  ASSERT_TRUE(writeOggTone(pack + "song1.ogg", 20000));
  ASSERT_TRUE(writeOggTone(pack + "song2.ogg", 20000, 660));

  struct Step {
    const char* theme;
    std::optional<std::string> song;
    bool deleteStoneFirst;  // a reload of the stone theme would then warn
    int warnings;
    int songLoads;
    bool songStarts;
    bool effectsAudible;
  } steps[] = {
      {"themes/stone", "song1.ogg", false, 0, 1, true, true},
      {"themes/stone", "song1.ogg", true, 0, 0, false, true},
      // No files at all: one warning each, and the last level's effects go.
      {"themes/bare", "song1.ogg", false, 13, 0, false, false},
      // Another song replaces the level song at once.
      {"themes/bare", "song2.ogg", false, 0, 1, true, false},
      // No song in the playlist: the current one goes on.
      {"themes/bare", std::nullopt, false, 0, 0, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.theme) + " " + s.song.value_or("(none)"));
    if (s.deleteStoneFirst) {
      for (const char* f : LEVEL_SAMPLES) ASSERT_EQ(std::remove((pack + "themes/stone/" + f).c_str()), 0);
    }
    const soundMusicState_t before = soundMusicState();
    testing::internal::CaptureStdout();
    loadSamples(s.theme, s.song);
    std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(static_cast<int>(out.size()), s.warnings);
    for (const std::string& l : out)
      EXPECT_EQ(l.rfind("loadSample(); Warning: Couldn't load " + pack + s.theme + "/", 0), 0u) << l;
    EXPECT_EQ(soundMusicState().songLoads - before.songLoads, s.songLoads);
    EXPECT_EQ(soundMusicState().fadeIns - before.fadeIns, s.songStarts ? 1 : 0);
    EXPECT_TRUE(Mix_PlayingMusic());
    // Frames of the menu, whose music is current: no state change fades the
    // song out (a real-time fade that a busy machine could let finish).
    frames(10, STATEMENU);

    Mix_HaltChannel(-1);
    sndPlay(SND_BRICKMOVE, 160);
    EXPECT_EQ(Mix_Playing(-1) > 0, s.effectsAudible);
  }
}

TEST_F(Music, LevelSongWaitsForTheStateChangeWhileTheMenuTunePlays) {
  mkdirs("data");
  mkdirs("packs/000_tavrick");
  ASSERT_TRUE(writeOggTone("data/menu-music.ogg", 5000));
  ASSERT_TRUE(writeOggTone("packs/000_tavrick/song.ogg", 5000, 660));
  soundSetMusic();
  frames(10, STATEMENU);
  const soundMusicState_t before = soundMusicState();
  EXPECT_EQ(before.lastFadeInMus, 0);
  testing::internal::CaptureStdout();
  loadSamples("themes/none", std::string("song.ogg"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(soundMusicState().songLoads, before.songLoads + 1);
  EXPECT_EQ(soundMusicState().fadeIns, before.fadeIns);

  frames(26, STATEPLAY);
  EXPECT_EQ(soundMusicState().fadeIns, before.fadeIns + 1);
  EXPECT_EQ(soundMusicState().lastFadeInMus, 1);
  EXPECT_DOUBLE_EQ(soundMusicState().lastFadeInPos, 0.0);
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(Music, MissingSongsAreReportedOnceAndNeverStall) {
  struct Case {
    bool menuMusic;
    std::string expect;
  } cases[] = {
      {true, "initSound(); Error; couldn't load menu-music."},
      {false, "Couldn't load music: 'packs/000_tavrick/.//nosong.ogg'"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    if (c.menuMusic)
      soundSetMusic();
    else
      loadSamples("themes/none", std::string("nosong.ogg"));
    std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), c.expect);
  }
  // The same missing song for the next level: not tried again.
  testing::internal::CaptureStdout();
  loadSamples("themes/none", std::string("nosong.ogg"));
  frames(100, STATEPLAY);
  frames(100, STATEMENU);
  std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
  for (const std::string& l : out) EXPECT_EQ(l.find("music"), std::string::npos) << l;
  EXPECT_FALSE(Mix_PlayingMusic());
}

// A browser fetches each song the first time the game wants it: the stream
// waits for it without a warning, and once it has arrived it starts where it
// would have started had it been there, unless the game has moved on.
TEST_F(Music, SongsFetchedLaterStartOnArrivalUnlessTheGameMovedOn) {
  struct Case {
    const char* what;
    bool menuTune;   // the menu tune, else a level song
    bool fetchable;  // the page can fetch it
    bool movedOn;    // the next level's song, on the disk, is wanted before it arrives
    const char* warning;
    int arrivalStarts;  // fade-ins the arrival itself causes
  } cases[] = {
      {"menu tune", true, true, false, nullptr, 1},
      {"level song", false, true, false, nullptr, 1},
      {"level song, next level's song wanted meanwhile", false, true, true, nullptr, 0},
      {"level song nobody can fetch", false, false, false, "Couldn't load music: 'packs/000_tavrick/.//song.ogg'", 0},
  };
  mkdirs("data");
  mkdirs("packs/000_tavrick");
  ASSERT_TRUE(writeOggTone("packs/000_tavrick/next.ogg", 20000, 550));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("data/menu-music.ogg");
    std::remove("packs/000_tavrick/song.ogg");
    testing::internal::CaptureStdout();
    soundCleanUp();
    ASSERT_EQ(initSound(), 1);
    testing::internal::GetCapturedStdout();
    std::vector<std::string> asked;
    fetchSetAsker([&asked, &c](const std::string& path) {
      asked.push_back(path);
      return c.fetchable;
    });

    testing::internal::CaptureStdout();
    if (c.menuTune)
      soundSetMusic();
    else
      loadSamples("themes/none", std::string("song.ogg"));
    std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    const std::string want = c.menuTune ? "data/menu-music.ogg" : "packs/000_tavrick/.//song.ogg";
    ASSERT_EQ(asked, std::vector<std::string>{want});
    const bool warned = std::find(out.begin(), out.end(), c.warning ? c.warning : "") != out.end();
    EXPECT_EQ(warned, c.warning != nullptr);
    if (!c.warning) {
      for (const std::string& l : out) EXPECT_EQ(l.find("music"), std::string::npos) << l;
    }
    // Past the 500 ms fade of the change of state: the arrival alone is
    // what starts a song below.
    frames(30, c.menuTune ? STATEMENU : STATEPLAY);
    EXPECT_FALSE(Mix_PlayingMusic());

    if (c.movedOn) {
      testing::internal::CaptureStdout();
      loadSamples("themes/none", std::string("next.ogg"));
      testing::internal::GetCapturedStdout();
      ASSERT_TRUE(Mix_PlayingMusic());
    }
    ASSERT_TRUE(writeOggTone(c.menuTune ? "data/menu-music.ogg" : "packs/000_tavrick/song.ogg", 20000));
    const soundMusicState_t before = soundMusicState();
    fetchArrived(want);
    frames(2, c.menuTune ? STATEMENU : STATEPLAY);
    EXPECT_EQ(soundMusicState().fadeIns - before.fadeIns, c.arrivalStarts);
    EXPECT_EQ(Mix_PlayingMusic() != 0, c.arrivalStarts > 0 || c.movedOn);
    if (c.arrivalStarts) {
      EXPECT_EQ(soundMusicState().lastFadeInMus, c.menuTune ? 0 : 1);
    }
    if (c.movedOn) {
      EXPECT_EQ(soundMusicState().lastLoadedSongFn, "packs/000_tavrick/.//next.ogg");
    }
    // Arriving twice (a second fetch of the same file) starts nothing more.
    const int fadeIns = soundMusicState().fadeIns;
    fetchArrived(want);
    EXPECT_EQ(soundMusicState().fadeIns, fadeIns);
  }
}

// The cross-fades follow the main state the handlers return, except on the
// level-completed screen and before the next level while the level song plays.
TEST_F(Music, StateChangesFadeAndRememberWhereEachTuneWas) {
  mkdirs("data");
  mkdirs("packs/000_tavrick");
  ASSERT_TRUE(writeOggTone("data/menu-music.ogg", 20000));
  ASSERT_TRUE(writeOggTone("packs/000_tavrick/song.ogg", 20000, 660));
  soundSetMusic();
  testing::internal::CaptureStdout();
  loadSamples("themes/none", std::string("song.ogg"));
  testing::internal::GetCapturedStdout();

  constexpr int NONE = -1;
  struct Step {
    const char* what;
    int menu, state, frames;
    bool fades;        // a fade-out starts in the step's first frame
    int lastState, cmState;
    int fadeInMus;     // the tune faded in at the end of the step, NONE for none
    double fadeInPos;  // and from where
    double pos0, pos1; // remembered positions after the step
  } steps[] = {
      {"title screen", MENUMAIN, STATEMENU, 50, false, STATEMENU, 0, NONE, 0, 1.0, 0},
      // 25 frames of fade-out still count for the menu tune.
      {"level starts", MENUSTARTLEVEL, STATEPLAY, 26, true, STATEPLAY, 2, 1, 0.0, 1.5, 0.02},
      {"playing", MENUSTARTLEVEL, STATEPLAY, 49, false, STATEPLAY, 2, NONE, 0, 1.5, 1.0},
      {"level done", MENULEVELDONE, STATEMENU, 50, false, STATEPLAY, 2, NONE, 0, 1.5, 2.0},
      {"before next level", MENUSTARTLEVEL, STATEMENU, 50, false, STATEPLAY, 2, NONE, 0, 1.5, 3.0},
      {"next level", MENUSTARTLEVEL, STATEPLAY, 50, false, STATEPLAY, 2, NONE, 0, 1.5, 4.0},
      {"pause", MENUMAIN, STATEMENU, 26, true, STATEMENU, 1, 0, 1.5, 1.52, 4.5},
      {"continue", MENUMAIN, STATEPLAY, 26, true, STATEPLAY, 2, 1, 4.5, 2.02, 4.52},
      {"game over", MENUGAMEOVER, STATEMENU, 26, true, STATEMENU, 1, 0, 2.02, 2.04, 5.02},
      {"editor", MENUEDITOR, STATEEDIT, 26, true, STATEEDIT, 1, NONE, 0, 2.54, 5.02},
      {"editing", MENUEDITOR, STATEEDIT, 50, false, STATEEDIT, 1, NONE, 0, 2.54, 5.02},
      {"back from the editor", MENUEDITOR, STATEMENU, 26, true, STATEMENU, 1, 0, 2.54, 2.56, 5.02},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    setMenu(s.menu);
    const int fadeInsBefore = soundMusicState().fadeIns;
    frame(s.state);
    EXPECT_EQ(soundMusicState().fadeOut > 0, s.fades);
    frames(s.frames - 1, s.state);
    const soundMusicState_t& m = soundMusicState();
    EXPECT_EQ(m.fadeOut, 0);
    EXPECT_EQ(m.lastState, s.lastState);
    EXPECT_EQ(m.cmState, s.cmState);
    if (s.fadeInMus == NONE) {
      EXPECT_EQ(m.fadeIns, fadeInsBefore);
    } else {
      EXPECT_EQ(m.fadeIns, fadeInsBefore + 1);
      EXPECT_EQ(m.lastFadeInMus, s.fadeInMus);
      EXPECT_NEAR(m.lastFadeInPos, s.fadeInPos, 1e-6);
      EXPECT_TRUE(Mix_PlayingMusic());
      EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    }
    EXPECT_NEAR(m.mPos[0], s.pos0, 1e-6);
    EXPECT_NEAR(m.mPos[1], s.pos1, 1e-6);
  }
}

// Positions are never wrapped, so a looping tune comes back at a position
// past its end; and some formats (WAV) cannot start at a position at all.
// Either way the tune must still be heard.
TEST_F(Music, TuneComesBackAudibleFromAnyRememberedPosition) {
  mkdirs("data");
  mkdirs("packs/000_tavrick");
  ASSERT_TRUE(writeOggTone("data/menu-music.ogg", 500));  // loops four times below
  writeTone("packs/000_tavrick/song.wav", 5000);
  soundSetMusic();
  testing::internal::CaptureStdout();
  loadSamples("themes/none", std::string("song.wav"));
  testing::internal::GetCapturedStdout();
  frames(100, STATEMENU);
  struct Step {
    int menu, state, mus;
    double askedPos, posAfter;
  } steps[] = {
      {MENUSTARTLEVEL, STATEPLAY, 1, 0.0, 0.02},
      {MENUMAIN, STATEMENU, 0, 2.5, 2.52},
      // The WAV song cannot seek: it starts over, and counts from there.
      {MENUMAIN, STATEPLAY, 1, 1.02, 0.02},
  };
  for (const Step& s : steps) {
    setMenu(s.menu);
    frames(26, s.state);
    EXPECT_EQ(soundMusicState().lastFadeInMus, s.mus);
    EXPECT_NEAR(soundMusicState().lastFadeInPos, s.askedPos, 1e-6);
    EXPECT_NEAR(soundMusicState().mPos[s.mus], s.posAfter, 1e-6);
    EXPECT_TRUE(Mix_PlayingMusic());
    SDL_Delay(100);
    EXPECT_TRUE(Mix_PlayingMusic());
    frames(25, s.state);
  }
}

TEST_F(Music, VolumeZeroPausesAndHoldsEverythingUntilRaised) {
  mkdirs("data");
  ASSERT_TRUE(writeOggTone("data/menu-music.ogg", 5000));
  soundSetMusic();
  frames(10, STATEMENU);
  const double pos = soundMusicState().mPos[0];

  setting()->musicVol = 0;
  soundSetMusVol(0);
  EXPECT_TRUE(Mix_PausedMusic());
  setMenu(MENUSTARTLEVEL);
  frames(50, STATEPLAY);
  EXPECT_EQ(soundMusicState().fadeOut, 0);
  EXPECT_EQ(soundMusicState().lastState, STATEMENU);
  EXPECT_DOUBLE_EQ(soundMusicState().mPos[0], pos);

  setting()->musicVol = 64;
  soundSetMusVol(64);
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_EQ(Mix_VolumeMusic(-1), soundMixerVolume(64));
  frame(STATEPLAY);
  EXPECT_GT(soundMusicState().fadeOut, 0);
}

TEST_F(Music, UserSongsFollowLAndRAndTheEndOfEachSong) {
  mkdirs("music/sub");
  for (const char* f : {"a.ogg", "b.ogg", "c.ogg"}) ASSERT_TRUE(writeOggTone(std::string("music/") + f, 300));
  writeTone("music/notes.txt", 10);
  setting()->userMusic = 1;
  setting()->musicDir = "music";

  testing::internal::CaptureStdout();
  soundSetMusic();
  std::vector<std::string> songs = songsInListOrder();
  ASSERT_EQ(songs.size(), 3u);
  EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
            std::vector<std::string>{"Now Playing: 'music/" + songs[0] + "'"});
  EXPECT_EQ(soundMusicState().numUserSongs, 3);
  EXPECT_EQ(soundMusicState().showSNCD, 0);  // no name for the first song

  struct Step {
    int hw;  // hardware button pressed, or -1 for waiting until the song ends
    int song;
  } steps[] = {{BTN_L, 1}, {BTN_L, 2}, {BTN_L, 0}, {BTN_R, 2}, {BTN_R, 1},
               {-1, 2},    {-1, 0}};
  int state = STATEPLAY;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.hw) + " -> " + std::to_string(s.song));
    // The main state does not matter in this mode.
    state = state == STATEPLAY ? STATEMENU : STATEPLAY;
    setMenu(MENUMAIN);
    testing::internal::CaptureStdout();
    if (s.hw < 0) {
      waitForSongEnd();
      frame(state);
    } else {
      pressFrame(s.hw, state);
    }
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
              std::vector<std::string>{"Now Playing: 'music/" + songs[s.song] + "'"});
    EXPECT_EQ(soundMusicState().userSong, s.song);
    EXPECT_EQ(soundMusicState().lastLoadedSongFn, songs[s.song]);
    EXPECT_EQ(soundMusicState().showSNCD, 1500 - FRAME_MS);
    EXPECT_EQ(soundMusicState().fadeOut, 0);
    EXPECT_TRUE(Mix_PlayingMusic());
  }
  EXPECT_EQ(getButton(CTRL_L), 0);
  EXPECT_EQ(getButton(CTRL_R), 0);
}

TEST_F(Music, UnreadableSongsAreSkippedFrameByFrame) {
  mkdirs("bad");
  for (const char* f : {"x.ogg", "y.ogg"}) {
    std::ofstream(std::string("bad/") + f) << "not a song\n";
  }
  // Opening a pipe would wait for a writer for ever.
  ASSERT_EQ(mkfifo("bad/z.ogg", 0600), 0);
  setting()->userMusic = 1;
  setting()->musicDir = "bad";
  testing::internal::CaptureStdout();
  soundSetMusic();
  const std::vector<std::string> songs = songsInListOrder();
  frames(10, STATEMENU);
  std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
  ASSERT_EQ(songs.size(), 3u);
  // One try at the start and one per frame, walking round the directory;
  // the pipe is refused for what it is, and said so once.
  std::vector<std::string> want;
  for (size_t i = 0; i < 11; ++i) {
    if (songs[i % 3] != "z.ogg")
      want.push_back("Couldn't load music: 'bad/" + songs[i % 3] + "'");
    else if (i < 3)
      want.push_back("   Warning: 'bad/z.ogg' skipped: it is a named pipe, not a regular file.");
  }
  EXPECT_EQ(out, want);
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(Music, NewDirectoryWithFewerSongsStartsAtItsFirst) {
  mkdirs("three");
  mkdirs("one");
  for (const char* f : {"a.ogg", "b.ogg", "c.ogg"}) ASSERT_TRUE(writeOggTone(std::string("three/") + f, 3000));
  ASSERT_TRUE(writeOggTone("one/only.ogg", 300));
  setting()->userMusic = 1;
  setting()->musicDir = "three";
  testing::internal::CaptureStdout();
  soundSetMusic();
  pressFrame(BTN_L, STATEMENU);
  pressFrame(BTN_L, STATEMENU);
  EXPECT_EQ(soundMusicState().userSong, 2);

  setting()->musicDir = "one";
  soundSetMusic();
  EXPECT_EQ(soundMusicState().userSong, 0);
  EXPECT_EQ(soundMusicState().numUserSongs, 1);
  waitForSongEnd();
  frame(STATEMENU);
  EXPECT_EQ(soundMusicState().userSong, 0);
  std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[out.size() - 2], "Now Playing: 'one/only.ogg'");
  EXPECT_EQ(out.back(), "Now Playing: 'one/only.ogg'");
}

TEST_F(Music, SilencedUserMusicStillFindsItsSongsWhenRaised) {
  mkdirs("music");
  for (const char* f : {"a.ogg", "b.ogg"}) ASSERT_TRUE(writeOggTone(std::string("music/") + f, 3000));
  setting()->userMusic = 1;
  setting()->musicDir = "music";
  setting()->musicVol = 0;
  testing::internal::CaptureStdout();
  soundSetMusic();
  frames(5, STATEMENU);
  EXPECT_EQ(lines(testing::internal::GetCapturedStdout()), std::vector<std::string>{});
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_EQ(soundMusicState().numUserSongs, 2);

  setting()->musicVol = 72;
  soundSetMusVol(72);
  testing::internal::CaptureStdout();
  frame(STATEMENU);
  EXPECT_EQ(lines(testing::internal::GetCapturedStdout()).size(), 1u);
  EXPECT_TRUE(Mix_PlayingMusic());
}

namespace {
// Font 0 with every glyph a solid block, so that drawn text shows as pixels.
void loadBlockFont(const std::string& path) {
  SurfacePtr img = makeSurface(16 * 9, 6 * 12);
  gfxtest::fill(img.get(), 0, 0, img->w, img->h, 0xFFFF);
  ASSERT_TRUE(gfxtest::savePng(img.get(), path));
  loadFont(path, 0, 9, 12);
}
// The columns that hold drawn pixels in the rows of the music line.
std::pair<int, int> drawnColumns(Surface* s) {
  int lo = 320, hi = -1;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (gfxtest::at(s, x, y) != 0) {
        EXPECT_TRUE(y >= 200 && y < 212) << "pixel at " << x << "," << y;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}
}  // namespace

TEST_F(Music, LOrRWithoutUserSongsShowTheHintForThreeSeconds) {
  loadBlockFont(dir + "/font.png");
  mkdirs("data");
  mkdirs("empty");
  ASSERT_TRUE(writeOggTone("data/menu-music.ogg", 3000));
  SurfacePtr scr = makeSurface(320, 240);
  const std::string hint = "Select Music Directory in Options";
  const int left = 160 - static_cast<int>(hint.size()) * 9 / 2;

  struct Case {
    int userMusic;
    int hw;
  } cases[] = {{1, BTN_L}, {0, BTN_R}, {0, BTN_L}};
  for (const Case& c : cases) {
    SCOPED_TRACE("user music " + std::to_string(c.userMusic) + " button " + std::to_string(c.hw));
    setting()->userMusic = c.userMusic;
    setting()->musicDir = "empty";
    testing::internal::CaptureStdout();
    soundSetMusic();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(soundMusicState().numUserSongs, 0);

    gfxtest::clear(scr.get());
    pressFrame(c.hw, STATEMENU, scr.get());
    EXPECT_EQ(getButton(CTRL_L), 0);
    EXPECT_EQ(getButton(CTRL_R), 0);
    for (int t = 20; t <= 3020; t += 20) {
      gfxtest::clear(scr.get());
      frame(STATEMENU, scr.get());
      auto cols = drawnColumns(scr.get());
      if (t <= 3000) {
        ASSERT_EQ(cols, std::make_pair(left, left + static_cast<int>(hint.size()) * 9 - 1)) << t << " ms";
      } else {
        EXPECT_EQ(cols.second, -1) << t << " ms";
      }
    }
  }
}

TEST_F(Music, SongNameIsShownForOneAndAHalfSeconds) {
  loadBlockFont(dir + "/font.png");
  mkdirs("music");
  for (const char* f : {"first.ogg", "second.ogg"}) ASSERT_TRUE(writeOggTone(std::string("music/") + f, 5000));
  setting()->userMusic = 1;
  setting()->musicDir = "music";
  testing::internal::CaptureStdout();
  soundSetMusic();
  SurfacePtr scr = makeSurface(320, 240);
  pressFrame(BTN_L, STATEMENU, scr.get());
  testing::internal::GetCapturedStdout();
  const std::string name = soundMusicState().lastLoadedSongFn;
  ASSERT_EQ(name, songsInListOrder()[1]);
  const int left = 160 - static_cast<int>(name.size()) * 9 / 2;
  int shown = 0;
  for (int i = 0; i < 100; ++i) {
    gfxtest::clear(scr.get());
    frame(STATEMENU, scr.get());
    auto cols = drawnColumns(scr.get());
    if (cols.second < 0) break;
    EXPECT_EQ(cols.first, left);
    ++shown;
  }
  // Drawn in the press frame and then while time is left: 1500 ms in all.
  EXPECT_EQ((shown + 1) * FRAME_MS, 1500);
}
