#include "audio/sound.h"

#include <cctype>
#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <memory>

#include "platform/input.h"
#include "core/list.h"
#include "io/mbrowse.h"
#include "io/pack.h"
#include "io/settings.h"
#include "platform/states.h"
#include "gfx/text.h"
#include "platform/safeopen_sdl.h"
#include "platform/ticks.h"

namespace {

struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

constexpr int NUM_CHANNELS = 16;

bool mixerOpen = false;
std::array<ChunkPtr, SND_NUMSLOTS> samples;
// The file name last asked for in each slot, also when it failed to load, so
// that the same missing file is not tried again on every level.
std::array<std::optional<std::string>, SND_NUMSLOTS> loadedSamples;
std::array<uint32_t, SND_NUMSLOTS> lastPlayed{};
std::array<int, SND_NUMSLOTS> playedCount{};
int sampleLoads = 0;  // effect files opened since start

soundMusicState_t ms;

bool validSlot(int s) { return s >= 0 && s < SND_NUMSLOTS; }

// The two music streams: the menu tune, and the level's song or the
// player's current song.
constexpr int MUS_MENU = 0;
constexpr int MUS_GAME = 1;
// The stream started last, so that it can be stopped before it is freed.
Mix_Music* current = nullptr;
struct MusicDeleter {
  // At exit the streams are freed after SDL has shut the audio down; a
  // stream still fading out would then make the mixer wait for ever.
  void operator()(Mix_Music* m) const {
    if (m == current) {
      Mix_HaltMusic();
      current = nullptr;
    }
    Mix_FreeMusic(m);
  }
};
// The file each stream plays from: the mixer reads it for as long as the
// stream lives, so it is closed only after the stream is freed (declared
// before mus, it also outlives it at exit).
std::array<std::unique_ptr<SDL_RWops, RWopsCloser>, 2> musSrc;
std::array<std::unique_ptr<Mix_Music, MusicDeleter>, 2> mus;

// Songs are streamed while they play, never held whole: their size costs
// nothing, so the bound only keeps the number sane.
constexpr std::size_t SONG_FILE_MAX = std::size_t(1) << 30;
// An effect is decoded whole into memory.
constexpr std::size_t SAMPLE_FILE_MAX = 8 * 1024 * 1024;

// The mixer's guess from the name, as it makes it when it opens a file by
// name; by their first bytes for any other name.
Mix_MusicType musicTypeOf(const std::string& path) {
  auto endsWith = [&path](const char* ext) {
    std::string e = ext;
    if (path.size() < e.size()) return false;
    for (std::size_t i = 0; i < e.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(path[path.size() - e.size() + i])) != e[i]) return false;
    return true;
  };
  if (endsWith(".OGG")) return MUS_OGG;
  if (endsWith(".MP3")) return MUS_MP3;
  return MUS_NONE;
}

void freeMusic(int which) {
  if (!mus[which]) return;
  // The mixer would wait for a fade-out of the playing stream to finish
  // before freeing it, holding up the frame; cut it off instead.
  if (mus[which].get() == current) {
    Mix_HaltMusic();
    current = nullptr;
  }
  mus[which].reset();
  musSrc[which].reset();
}

// Only regular files are opened: a named pipe with a song's name would block
// the game until something writes to it. A file that cannot be opened leaves
// the stream as it was.
bool openMusic(int which, const std::string& path, bool report = true) {
  ++ms.songLoads;
  FileStatus st = FileStatus::Missing;
  if (mixerOpen) {
    std::unique_ptr<SDL_RWops, RWopsCloser> src(safeRWFromFile(path, SONG_FILE_MAX, &st));
    if (src) {
      freeMusic(which);
      mus[which].reset(Mix_LoadMUSType_RW(src.get(), musicTypeOf(path), 0));
      if (mus[which]) musSrc[which] = std::move(src);
    }
  }
  if (!mus[which] && report && st != FileStatus::Refused)
    std::printf("Couldn't load music: '%s'\n", path.c_str());
  return mus[which] != nullptr;
}

// Fades a stream in from its remembered position.
void startMusic(int which, int loops, int fadeMs) {
  if (!mixerOpen || !mus[which]) return;
  // A fade-out still running would make the mixer wait for its end.
  if (Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
  const double pos = ms.mPos[which];
  ++ms.fadeIns;
  ms.lastFadeInMus = which;
  ms.lastFadeInPos = pos;
  current = mus[which].get();
  if (Mix_FadeInMusicPos(current, loops, fadeMs, pos) < 0 && pos > 0) {
    // Positions are never wrapped, so a looping tune's remembered position
    // runs past its end; some formats cannot seek at all. Start over rather
    // than stay silent.
    ms.mPos[which] = 0;
    Mix_FadeInMusicPos(current, loops, fadeMs, 0);
  }
}

}  // namespace

int initSound() {
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0) {
    std::printf("Couldn't open audio: '%s'\n", Mix_GetError());
    return 0;
  }
  mixerOpen = true;
  // SDL shuts the audio down in its own exit handler, and the mixer would
  // wait for ever for a fade that can no longer progress if a stream were
  // freed after that. Registered after SDL's handler, this one runs first.
  static bool cleanUpAtExit = false;
  if (!cleanUpAtExit) {
    std::atexit(soundCleanUp);
    cleanUpAtExit = true;
  }
  Mix_AllocateChannels(NUM_CHANNELS);
  for (auto& s : samples) s.reset();
  for (auto& n : loadedSamples) n.reset();
  lastPlayed.fill(0);
  loadMenuSamples();
  return 1;
}

int loadSample(const std::string& fileName, int index) {
  if (!validSlot(index)) return 0;
  lastPlayed[index] = 0;
  if (loadedSamples[index] && *loadedSamples[index] == fileName) return 1;
  loadedSamples[index] = fileName;
  samples[index].reset();
  ++sampleLoads;
  FileStatus st = FileStatus::Missing;
  std::string bytes;
  if (mixerOpen && (st = safeReadFile(fileName, SAMPLE_FILE_MAX, bytes)) == FileStatus::Ok) {
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())))
      samples[index].reset(Mix_LoadWAV_RW(rw, 1));
  }
  // A refused file has been reported as what it is.
  if (!samples[index] && st == FileStatus::Refused) return 0;
  if (!samples[index]) {
    std::printf("loadSample(); Warning: Couldn't load %s\n", fileName.c_str());
    return 0;
  }
  return 1;
}

void loadMenuSamples() {
  loadSample("data/snd/menumove.ogg", SND_MENUMOVE);
  loadSample("data/snd/menuclick.ogg", SND_MENUCLICK);
}

void loadSamples(const std::string& sndDir, const std::optional<std::string>& musicFile) {
  static const struct {
    int slot;
    const char* file;
  } levelSamples[] = {
      {SND_CLICK, "click.ogg"},         {SND_BRICKMOVE, "brickmove.ogg"},
      {SND_BRICKGRAB, "brickgrab.ogg"}, {SND_BRICKBREAK, "brickbreak.ogg"},
      {SND_SCORETICK, "scoretick.ogg"}, {SND_ROCKETBOOM, "rocketboom.ogg"},
      {SND_ROCKETLAUNCH, "rocketlaunch.ogg"}, {SND_COUNTDOWN, "countdown.ogg"},
      {SND_START, "start.ogg"},         {SND_TIMEOUT, "timeout.ogg"},
      {SND_VICTORY, "victory.ogg"},     {SND_ONEWAYMOVE, "onewaymove.ogg"},
      {SND_TELEPORTED, "teleported.ogg"},
  };
  for (const auto& s : levelSamples) loadSample(packGetFile(sndDir, s.file), s.slot);

  const settings_t* set = setting();
  if (set->disableMusic || !musicFile) return;
  std::string songPath = packGetFile("./", *musicFile);
  // The next level of the same song: it keeps playing where it is.
  if (songPath == ms.lastLoadedSongFn) return;
  if (set->userMusic) return;

  freeMusic(MUS_GAME);
  ms.lastLoadedSongFn = songPath;
  openMusic(MUS_GAME, songPath);
  ms.mPos[MUS_GAME] = 0;
  if (mixerOpen && !Mix_PlayingMusic()) startMusic(MUS_GAME, -1, 500);
}

void sndPlay(int sample, int posX) {
  if (!validSlot(sample)) return;
  ++playedCount[sample];
  if (!mixerOpen) return;
  int channel = -1;
  for (int c = 0; c < NUM_CHANNELS; ++c) {
    if (!Mix_Playing(c)) {
      channel = c;
      break;
    }
  }
  if (channel < 0) return;
  // Only the low eight bits count, as the mixer takes an 8-bit volume; 64-bit
  // so that no position can overflow the product.
  const auto pan = static_cast<Uint8>(static_cast<long long>(posX) * 255 / 320);
  Mix_SetPanning(channel, static_cast<Uint8>(255 - pan), pan);
  if (samples[sample]) Mix_PlayChannel(channel, samples[sample].get(), 0);
}

void sndPlayOnce(int sample, int posX) {
  if (!validSlot(sample)) return;
  const uint32_t now = ticksNow();
  // Unsigned difference: still right when the clock wraps after 49 days.
  if (now - lastPlayed[sample] > 49u) {
    lastPlayed[sample] = now;
    sndPlay(sample, posX);
  }
}

int sndSampleLoads() { return sampleLoads; }

int sndPlayedCount(int sample) { return validSlot(sample) ? playedCount[sample] : 0; }

void soundSetMusic() {
  freeMusic(MUS_MENU);
  freeMusic(MUS_GAME);
  ms.mPos[MUS_MENU] = 0;
  ms.mPos[MUS_GAME] = 0;
  // The level song went with its stream: the next level must load it again.
  ms.lastLoadedSongFn.clear();

  const settings_t* set = setting();
  if (set->disableMusic) return;
  if (set->userMusic) {
    fileListMake(set->musicDir);
    ms.userSong = 0;
    soundPlayUserSongNum(0, nullptr);
    return;
  }
  if (!openMusic(MUS_MENU, "data/menu-music.ogg", false))
    std::printf("initSound(); Error; couldn't load menu-music.\n");
  startMusic(MUS_MENU, -1, 1500);
}

void soundPlayUserSongNum(int num, std::string* songName) {
  const bool silent = setting()->musicVol == 0;
  int count = 0;
  if (listItem* list = fileList()) {
    for (listItem* it = list->next; it; it = it->next) {
      const auto* entry = listData<fileListItem_t>(it);
      if (entry->dir) continue;
      // With the music silenced nothing starts, but the songs are still
      // counted so that raising the volume finds them.
      if (count == num && !silent) {
        if (mixerOpen) Mix_HaltMusic();
        freeMusic(MUS_GAME);
        if (openMusic(MUS_GAME, entry->fullName)) {
          std::printf("Now Playing: '%s'\n", entry->fullName.c_str());
          if (songName) {
            *songName = entry->name;
            ms.showSNCD = 1500;
          }
        }
        startMusic(MUS_GAME, 1, 500);
      }
      ++count;
    }
  }
  ms.numUserSongs = count;
}

void soundRun(SDL_Surface* screen, int state, MusicHold hold) {
  const settings_t* set = setting();
  if (set->musicVol == 0 || set->disableMusic) return;
  const int frameMs = getTicks();

  if (set->userMusic && ms.numUserSongs > 0) {
    auto advance = [](int step) {
      ms.userSong += step;
      if (ms.userSong >= ms.numUserSongs) ms.userSong = 0;
      if (ms.userSong < 0) ms.userSong = ms.numUserSongs - 1;
      soundPlayUserSongNum(ms.userSong, &ms.lastLoadedSongFn);
    };
    if (mixerOpen && !Mix_PlayingMusic()) advance(+1);
    if (getButton(CTRL_L)) {
      resetBtn(CTRL_L);
      advance(+1);
    }
    if (getButton(CTRL_R)) {
      resetBtn(CTRL_R);
      advance(-1);
    }
    if (ms.showSNCD > 0) {
      ms.showSNCD -= frameMs;
      if (screen) txtWriteCenter(screen, 0, ms.lastLoadedSongFn, 160, 200);
    }
    return;
  }

  if (ms.showSNCD > 0) {
    ms.showSNCD -= frameMs;
    if (screen) txtWriteCenter(screen, 0, "Select Music Directory in Options", 160, 200);
  } else if (getButton(CTRL_L) || getButton(CTRL_R)) {
    resetBtn(CTRL_L);
    resetBtn(CTRL_R);
    ms.showSNCD = 3000;
  }

  if (ms.fadeOut > 0) {
    ms.fadeOut -= frameMs;
    // Done when the time is used up. Frames of exactly 20 ms bring it to 0,
    // which must count too, or the new tune would never come in.
    if (ms.fadeOut <= 0) {
      ms.fadeOut = 0;
      ms.lastState = state;
      if (state == STATEPLAY) {
        ms.cmState = 2;
        startMusic(MUS_GAME, -1, 500);
      } else if (state == STATEMENU) {
        ms.cmState = 1;
        startMusic(MUS_MENU, -1, 500);
      }
    }
  }

  if (state != ms.lastState && ms.fadeOut <= 0 && hold != MusicHold::LevelDone &&
      !(hold == MusicHold::BeforeLevel && ms.cmState == 2)) {
    ms.fadeOut = 500;
    if (mixerOpen) Mix_FadeOutMusic(500);
  }

  if (ms.lastState == STATEPLAY) ms.mPos[MUS_GAME] += frameMs / 1000.0;
  if (ms.lastState == STATEMENU) ms.mPos[MUS_MENU] += frameMs / 1000.0;
}

void soundSetMusVol(int v) {
  if (!mixerOpen) return;
  if (v == 0)
    Mix_PauseMusic();
  else
    Mix_ResumeMusic();
  Mix_VolumeMusic(setting()->musicVol);
}

void applySettings() {
  soundSetSndVol(setting()->soundVol);
  soundSetMusVol(setting()->musicVol);
}

void soundSetSndVol(int v) {
  if (mixerOpen) Mix_Volume(-1, v);
}

const soundMusicState_t& soundMusicState() { return ms; }

void soundCleanUp() {
  if (mixerOpen) Mix_HaltMusic();
  current = nullptr;
  for (auto& m : mus) m.reset();
  for (auto& s : samples) s.reset();
  for (auto& n : loadedSamples) n.reset();
  lastPlayed.fill(0);
  ms = soundMusicState_t{};
  if (mixerOpen) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    mixerOpen = false;
  }
}
