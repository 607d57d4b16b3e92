// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound effects and music: sixteen panned effect slots on sixteen mixing
// channels, and one music stream that cross-fades with the main state or
// plays the player's own songs. Every call comes from the main loop's thread.
#include <optional>
#include <string>

struct Surface;

// Effect slots, named by their file stem. Slot 4 is never loaded.
enum {
  SND_MENUMOVE = 0,
  SND_MENUCLICK = 1,
  SND_CLICK = 2,
  SND_BRICKMOVE = 3,
  SND_BRICKBREAK = 5,
  SND_BRICKGRAB = 6,
  SND_SCORETICK = 7,
  SND_ROCKETBOOM = 8,
  SND_ROCKETLAUNCH = 9,
  SND_COUNTDOWN = 10,
  SND_START = 11,
  SND_TIMEOUT = 12,
  SND_VICTORY = 13,
  SND_ONEWAYMOVE = 14,
  SND_TELEPORTED = 15,
  SND_NUMSLOTS = 16,
};

// Opens the mixer (44100 Hz, 16-bit stereo, 16 channels) with a 1024-frame
// buffer, or 2048 or 4096 where the device refuses smaller ones, and loads
// the menu effects; starts SDL's audio subsystem first when it is not up.
// 1 on success. 0 when there is no sound device: it prints "Sound is off: no
// sound device (<reason>)" and the game goes on in silence, every sound call
// doing nothing.
int initSound();
bool soundIsOn();
// The buffer the mixer was opened with (sample frames), 0 when sound is off.
int soundBufferFrames();
// Why sound is off (SDL's or the mixer's words), empty when it is on.
const std::string& soundOffReason();
// Loads one effect file into a slot; keeps the slot untouched when it already
// holds exactly this file name (a missing file is not tried again either).
// 1 loaded or already there, 0 failure.
int loadSample(const std::string& fileName, int index);
// Slots 0 and 1 from data/snd/.
void loadMenuSamples();
// Level set-up: slots 2-15 from the level's sound directory (through the
// pack asset lookup) and the level's song, unless it is the one already held.
void loadSamples(const std::string& sndDir, const std::optional<std::string>& musicFile);
// Starts decoding the level effects of sndDir (as loadSamples would look them
// up now) on a thread of their own, so that the first level's start does not
// spend its frame on them; loadSample takes them from there. Nothing waits
// for it: the title runs meanwhile. Files the slots already hold are left
// out, and a list the loader already has is not started again, so a screen
// may ask each time its level changes. Does nothing with sound off.
void soundPrefetchSamples(const std::string& sndDir);
// Waits until the loader has decoded what it was given (tests and
// measurements; the game itself never waits for it).
void soundPrefetchWait();

// Plays a slot once, panned by the screen x position (0-320). Dropped when
// all sixteen channels are busy.
void sndPlay(int sample, int posX);
// Like sndPlay, but at most once per 50 ms of the game's clock for each slot.
void sndPlayOnce(int sample, int posX);
// How many times sndPlay has been asked to play a slot since the program
// began (whether or not a sample was loaded). Tests read it to see that an
// event made its sound exactly once.
int sndPlayedCount(int sample);
// How many effect files have been loaded (or tried) since the program began:
// a level of the theme already loaded adds none.
int sndSampleLoads();
// Of those, how many loadSample read and decoded itself, on its caller's
// thread, instead of taking them from the loader.
int sndSampleDecodes();

// Starts the music from scratch according to the settings: the menu tune,
// the first song of the player's music directory, or silence.
void soundSetMusic();
// A song that was not there when it was wanted has arrived (a browser
// fetches each song the first time it is wanted): the stream that still
// waits for it opens it, and it starts where it would have started.
void soundSongArrived(const std::string& path);
// Starts the player's song number num of the current file list. When songName
// is given, the song's file name is copied into it and shown for 1.5 s.
void soundPlayUserSongNum(int num, std::string* songName);
// Once per frame after the state handler drew the frame, with the main state
// it returned: cross-fades, song changes and the on-screen music line.
// hold says what the menus show, as far as the music cares.
enum class MusicHold {
  None,         // the state's own tune
  LevelDone,    // the level-done screen: whatever plays goes on
  BeforeLevel,  // the screen before a level: the level's song goes on
};
void soundRun(Surface* screen, int state, MusicHold hold);
// Music volume (0-128 from the settings' musicVol): 0 pauses the music,
// anything else resumes it. v is the volume being applied.
void soundSetMusVol(int v);
// Pushes the volumes of the settings to the mixer.
void applySettings();
// Effect volume (0-128) of every mixing channel.
void soundSetSndVol(int v);
// The mixer's own volume for a volume v of the settings: every source is
// mixed with headroom and the sum is brought back up by a limiter after the
// mix, so that loud moments never reach full scale.
int soundMixerVolume(int v);

// What the mixer has put out since it was opened, counted after the
// limiter: sample frames, the largest absolute sample, samples of the sum
// that reached full scale before the limiter (lost to saturation), and
// frames the limiter turned down.
struct soundMixStats_t {
  long long mixedFrames = 0;
  int peak = 0;
  long long saturatedIn = 0;
  long long limitedFrames = 0;
  // Buffers the device asked for more than two buffer lengths after the one
  // before (each an underrun on a double-buffered device), and the longest
  // such gap in microseconds.
  long long lateBuffers = 0;
  long long worstGapUs = 0;
};
soundMixStats_t soundMixStats();
// Writes a line "<event> tick <game ms> mixed <frames> buffer <frames>" for
// every effect started ("play <slot>"), music faded in ("music-in <0 menu,
// 1 game>") or out ("music-out") from now on, and "end saturated N limited N
// late N worst-gap-us N" (soundMixStats) when the program ends: the sample
// frame the mixer had reached when it was asked, to measure captured output
// against it.
bool soundSetPlayLog(const std::string& path);

// The music machinery's state, read by tests and for diagnostics.
struct soundMusicState_t {
  int lastState = 1;        // main state whose music is current
  int cmState = 0;          // 1 menu music faded in last, 2 game music, 0 none yet
  int fadeOut = 0;          // ms left of a fade-out in progress
  int userSong = 0;         // index of the current user song
  int numUserSongs = 0;     // songs in the user's music list
  int showSNCD = 0;         // ms left to show the song name or the hint
  double mPos[2] = {0, 0};  // remembered positions (s): [0] menu, [1] game music
  std::string lastLoadedSongFn;
  int songLoads = 0;        // music files opened since start (successful or not)
  int fadeIns = 0;          // music starts (fade-ins) since start
  int lastFadeInMus = -1;   // which music the last fade-in started
  double lastFadeInPos = 0; // and from which position it was asked to start
};
const soundMusicState_t& soundMusicState();

// Frees every sample and song, closes the mixer and returns the module to
// its start-up state.
void soundCleanUp();
// The end of the program (run at exit, before SDL's own handler): writes the
// log's last line and cleans up as soundCleanUp does.
void soundShutDown();
// Stops every sound at once and pauses the device without closing it: for
// an exit that leaves the device to the system.
void soundSilenceForExit();
