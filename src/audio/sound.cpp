// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound.h"

#include "platform/notice.h"

#include <cctype>
#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/input.h"
#include "core/list.h"
#include "io/mbrowse.h"
#include "io/pack.h"
#include "io/settings.h"
#include "platform/states.h"
#include "gfx/text.h"
#include "platform/fetch.h"
#include "platform/safeopen_sdl.h"
#include "platform/threads.h"
#include "platform/ticks.h"

namespace {

struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

constexpr int NUM_CHANNELS = 16;

// Mixer buffer sizes in sample frames, tried in this order. 1024 frames
// (23 ms) let an effect start within a frame or so of the event and let the
// mixer close quickly (SDL's close sleeps two buffers for the device to
// drain). 512 would close 23 ms sooner, but a desktop sound server given
// buffers that small runs dry many times a minute on a busy machine.
// Larger buffers only where a device refuses smaller ones; 4096 is what the
// handheld's slow audio path needs.
constexpr int BUFFER_FRAMES[] = {1024, 2048, 4096};
constexpr int MIX_RATE = 44100;

bool mixerOpen = false;
std::string offReason;
std::array<ChunkPtr, SND_NUMSLOTS> samples;

// Effects decoded ahead on the loader thread, by file name. The thread only
// reads files and decodes them into chunks in the mixer's format; the
// mixer's channels are only ever touched on the main thread.
struct prefetch_t {
  std::thread worker;
  std::mutex lock;
  std::vector<std::string> files;          // what the worker was given
  std::map<std::string, ChunkPtr> ready;   // decoded, not yet taken
  std::atomic<bool> stop{false};
} prefetch;

void prefetchJoin() {
  prefetch.stop = true;
  if (prefetch.worker.joinable()) prefetch.worker.join();
  prefetch.stop = false;
}

// The chunk the loader decoded for fileName, if it was given that file; the
// loader is waited for only when it has not got that far (a level started
// within moments of the start-up).
ChunkPtr takePrefetched(const std::string& fileName) {
  if (std::find(prefetch.files.begin(), prefetch.files.end(), fileName) == prefetch.files.end())
    return nullptr;
  {
    std::lock_guard<std::mutex> g(prefetch.lock);
    auto it = prefetch.ready.find(fileName);
    if (it != prefetch.ready.end()) {
      ChunkPtr c = std::move(it->second);
      prefetch.ready.erase(it);
      return c;
    }
  }
  if (prefetch.worker.joinable()) prefetch.worker.join();
  std::lock_guard<std::mutex> g(prefetch.lock);
  auto it = prefetch.ready.find(fileName);
  if (it == prefetch.ready.end()) return nullptr;
  ChunkPtr c = std::move(it->second);
  prefetch.ready.erase(it);
  return c;
}

// The level's effects: slot and file in the level's sound directory.
const struct {
  int slot;
  const char* file;
} LEVEL_SAMPLES[] = {
    {SND_CLICK, "click.ogg"},         {SND_BRICKMOVE, "brickmove.ogg"},
    {SND_BRICKGRAB, "brickgrab.ogg"}, {SND_BRICKBREAK, "brickbreak.ogg"},
    {SND_SCORETICK, "scoretick.ogg"}, {SND_ROCKETBOOM, "rocketboom.ogg"},
    {SND_ROCKETLAUNCH, "rocketlaunch.ogg"}, {SND_COUNTDOWN, "countdown.ogg"},
    {SND_START, "start.ogg"},         {SND_TIMEOUT, "timeout.ogg"},
    {SND_VICTORY, "victory.ogg"},     {SND_ONEWAYMOVE, "onewaymove.ogg"},
    {SND_TELEPORTED, "teleported.ogg"},
};
// The file name last asked for in each slot, also when it failed to load, so
// that the same missing file is not tried again on every level.
std::array<std::optional<std::string>, SND_NUMSLOTS> loadedSamples;
std::array<uint32_t, SND_NUMSLOTS> lastPlayed{};
std::array<int, SND_NUMSLOTS> playedCount{};
int sampleLoads = 0;  // effect files opened since start
int sampleDecodes = 0;  // of those, read and decoded by loadSample itself

soundMusicState_t ms;

// Where a line per effect and music event is written, for measuring the
// sound on captured output against the frames that played it.
std::unique_ptr<std::ofstream> playLog;
std::atomic<long long> mixedFrames{0};
int bufferFrames = 0;

void logEvent(const std::string& what) {
  if (playLog)
    *playLog << what << " tick " << ticksNow() << " mixed " << mixedFrames.load() << " buffer " << bufferFrames
             << std::endl;
}

bool validSlot(int s) { return s >= 0 && s < SND_NUMSLOTS; }

// The two music streams: the menu tune, and the level's song or the
// player's current song.
constexpr int MUS_MENU = 0;
constexpr int MUS_GAME = 1;
// How long a song that is replaced takes to fade away.
constexpr int SONG_FADE_OUT_MS = 500;
// The song each stream waits for, while a browser fetches it.
std::array<std::string, 2> awaitedSong;
// The stream started last, so that it can be stopped before it is freed.
Mix_Music* current = nullptr;
// The file each stream plays from: the mixer reads it for as long as the
// stream lives (a fading, retired one included), so it is closed right after
// its stream is freed.
std::map<Mix_Music*, std::unique_ptr<SDL_RWops, RWopsCloser>> musicSources;
struct MusicDeleter {
  // At exit the streams are freed after SDL has shut the audio down; a
  // stream still fading out would then make the mixer wait for ever.
  void operator()(Mix_Music* m) const {
    if (m == current) {
      Mix_HaltMusic();
      current = nullptr;
    }
    Mix_FreeMusic(m);
    musicSources.erase(m);
  }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;
std::array<MusicPtr, 2> mus;
// A replaced song still fading out: it lives until the mixer has let it go,
// as freeing a fading stream would make the mixer wait for the fade's end.
MusicPtr retired;

// A song asked to start while the old one still fades out. It starts the
// moment the mixer has finished the fade, so the songs meet without a gap
// and the old one is never cut off in the middle of its sound.
struct pendingStart_t {
  int which = -1;  // -1: none
  int loops = 0;
  int fadeMs = 0;
  int waitedMs = 0;
};
pendingStart_t pending;
// The state change's fade-out is fading a tune the mixer plays.
bool fadeOutAudible = false;
// The player's own songs change at a press of L or R: a quicker fade.
constexpr int USER_SONG_FADE_OUT_MS = 200;
// A song waiting this long past a whole fade-out starts anyway, cutting what
// is left (a mixer that has stopped mixing).
constexpr int PENDING_MAX_WAIT_MS = 200;

bool musicActive() { return mixerOpen && Mix_PlayingMusic(); }

// On the fast clock the game's time runs far ahead of the mixer's, which
// cannot be waited for: a fade due by the game's clock is cut there.
bool mixerKeepsPace() { return ticksMode() != CLOCK_FAST; }

// Fades the playing stream out over ms, unless it fades out already or is
// paused (silent anyway, so it can simply stop).
void fadeOutPlaying(int ms) {
  if (!musicActive()) return;
  if (Mix_PausedMusic() || !mixerKeepsPace()) {
    Mix_HaltMusic();
    return;
  }
  if (Mix_FadingMusic() != MIX_FADING_OUT) {
    logEvent("music-out");
    Mix_FadeOutMusic(ms);
  }
}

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
  if (mus[which].get() == current && musicActive()) {
    // Fade the playing song away instead of cutting it off.
    fadeOutPlaying(SONG_FADE_OUT_MS);
    if (musicActive()) {
      retired = std::move(mus[which]);  // frees an older retired stream, which is silent
      return;
    }
    current = nullptr;
  }
  mus[which].reset();
}

// Only regular files are opened: a named pipe with a song's name would block
// the game until something writes to it. A file that cannot be opened leaves
// the stream as it was.
bool openMusic(int which, const std::string& path, bool report = true) {
  ++ms.songLoads;
  awaitedSong[which].clear();
  FileStatus st = FileStatus::Missing;
  if (mixerOpen) {
    std::unique_ptr<SDL_RWops, RWopsCloser> src(safeRWFromFile(path, SONG_FILE_MAX, &st));
    if (src) {
      mus[which].reset(Mix_LoadMUSType_RW(src.get(), musicTypeOf(path), 0));
      if (mus[which]) musicSources[mus[which].get()] = std::move(src);
    }
  }
  if (!mixerOpen) return false;  // sound is off: nothing to load, nothing to report
  // Not there yet (a browser fetches each song when it is first wanted):
  // the stream is opened when it arrives.
  if (!mus[which] && st == FileStatus::Missing && fetchLater(path)) {
    awaitedSong[which] = path;
    return false;
  }
  if (!mus[which] && report && st != FileStatus::Refused)
    std::printf("Couldn't load music: '%s'\n", path.c_str());
  return mus[which] != nullptr;
}

void startNow(int which, int loops, int fadeMs) {
  pending = pendingStart_t{};
  if (musicActive()) Mix_HaltMusic();  // only a fade-out at its very end gets here
  retired.reset();
  const double pos = ms.mPos[which];
  logEvent("music-in " + std::to_string(which));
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

// Fades a stream in from its remembered position: at once when the music is
// silent, or as soon as a fade-out still running has ended.
void startMusic(int which, int loops, int fadeMs) {
  if (!mixerOpen || !mus[which]) return;
  if (musicActive() && Mix_FadingMusic() == MIX_FADING_OUT && mixerKeepsPace()) {
    pending = pendingStart_t{which, loops, fadeMs, 0};
    return;
  }
  startNow(which, loops, fadeMs);
}

// Once a frame: starts the song that waits for a fade-out as soon as the
// mixer has finished it.
void servicePending(int frameMs) {
  if (pending.which < 0) {
    if (retired && !musicActive()) retired.reset();
    return;
  }
  pending.waitedMs += frameMs;
  if (!mus[pending.which]) {
    pending = pendingStart_t{};
    return;
  }
  if (!musicActive() || pending.waitedMs > PENDING_MAX_WAIT_MS + SONG_FADE_OUT_MS)
    startNow(pending.which, pending.loops, pending.fadeMs);
}

// After the mix: the sources are mixed with headroom (at 1/MIX_HEADROOM of
// their volume) so that loud moments do not saturate the sum, and here the
// sum is brought back to its level by a peak limiter that keeps every sample
// under full scale. The gain falls ahead of a peak within the block (no
// step in the waveform) and recovers over about 100 ms.
constexpr int MIX_HEADROOM = 2;
constexpr float LIMIT = 30000.0f;
constexpr int LIMIT_BLOCK = 256;
constexpr float ATTACK_STEP = 1.0f / 128;          // per frame, ahead of a peak
constexpr float RELEASE_STEP = 1.0f / (MIX_RATE / 10);  // per frame, back to unity
float limiterGain = 1.0f;                          // audio thread only
std::atomic<int> outPeak{0};
std::atomic<long long> saturatedIn{0};
std::atomic<long long> limitedFrames{0};
// How steadily the device asks for buffers: a buffer asked for more than two
// buffer lengths after the one before would have left a double-buffered
// device with nothing to play (an underrun). lastMix is the audio thread's.
std::chrono::steady_clock::time_point lastMix;
std::atomic<long long> lateBuffers{0};
std::atomic<long long> worstGapUs{0};

void noteMixTime() {
  const auto now = std::chrono::steady_clock::now();
  if (lastMix != std::chrono::steady_clock::time_point{}) {
    const long long gap = std::chrono::duration_cast<std::chrono::microseconds>(now - lastMix).count();
    if (gap * MIX_RATE > 2LL * bufferFrames * 1000000) lateBuffers.fetch_add(1, std::memory_order_relaxed);
    if (gap > worstGapUs.load(std::memory_order_relaxed)) worstGapUs.store(gap, std::memory_order_relaxed);
  }
  lastMix = now;
}

void limitBlock(int16_t* s, int frames) {
  std::array<float, LIMIT_BLOCK> need;
  for (int i = 0; i < frames; ++i) {
    const int a = std::max(std::abs(int{s[2 * i]}), std::abs(int{s[2 * i + 1]}));
    if (a >= 32767) saturatedIn.fetch_add(1, std::memory_order_relaxed);
    const float x = static_cast<float>(a) * MIX_HEADROOM;
    need[i] = x > LIMIT ? LIMIT / x : 1.0f;
  }
  // Backwards: ramp down ahead of every peak.
  for (int i = frames - 2; i >= 0; --i) need[i] = std::min(need[i], need[i + 1] + ATTACK_STEP);
  int peak = 0;
  long long limited = 0;
  for (int i = 0; i < frames; ++i) {
    limiterGain = std::min(need[i], limiterGain + RELEASE_STEP);
    if (limiterGain < 1.0f) ++limited;
    const float g = limiterGain * MIX_HEADROOM;
    for (int c = 0; c < 2; ++c) {
      const long v = std::lround(s[2 * i + c] * g);
      const auto o = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
      s[2 * i + c] = o;
      peak = std::max(peak, std::abs(int{o}));
    }
  }
  if (limited) limitedFrames.fetch_add(limited, std::memory_order_relaxed);
  int old = outPeak.load(std::memory_order_relaxed);
  while (peak > old && !outPeak.compare_exchange_weak(old, peak)) {
  }
}

void postMix(void*, Uint8* stream, int len) {
  auto* s = reinterpret_cast<int16_t*>(stream);
  const int frames = len / 4;
  for (int done = 0; done < frames; done += LIMIT_BLOCK)
    limitBlock(s + 2 * done, std::min(LIMIT_BLOCK, frames - done));
  mixedFrames.fetch_add(frames, std::memory_order_relaxed);
  noteMixTime();
}

int mixerVolume(int v) { return (std::clamp(v, 0, MIX_MAX_VOLUME) + MIX_HEADROOM - 1) / MIX_HEADROOM; }

}  // namespace

int initSound() {
  offReason.clear();
  bufferFrames = 0;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    offReason = SDL_GetError();
  } else {
    for (int frames : BUFFER_FRAMES) {
      if (Mix_OpenAudio(MIX_RATE, AUDIO_S16LSB, 2, frames) == 0) {
        bufferFrames = frames;
        break;
      }
    }
    if (!bufferFrames) offReason = Mix_GetError();
  }
#ifdef __EMSCRIPTEN__
  // The browser's mixer opens even where the page has no audio at all.
  if (bufferFrames && EM_ASM_INT({ return typeof SDL != 'undefined' && SDL.audioContext ? 1 : 0; }) == 0) {
    Mix_CloseAudio();
    bufferFrames = 0;
    offReason = "the browser gives this page no audio";
  }
#endif
  if (!bufferFrames) {
    // The game goes on without sound: every sound call does nothing.
    std::printf("Sound is off: no sound device (%s)\n", offReason.c_str());
    // A player never reads the terminal: the silence is said on screen too.
    noticeShow("Sound is off");
    return 0;
  }
  mixerOpen = true;
  // SDL shuts the audio down in its own exit handler, and the mixer would
  // wait for ever for a fade that can no longer progress if a stream were
  // freed after that. Registered after SDL's handler, this one runs first.
  static bool cleanUpAtExit = false;
  if (!cleanUpAtExit) {
    std::atexit(soundShutDown);
    cleanUpAtExit = true;
  }
  Mix_AllocateChannels(NUM_CHANNELS);
  fetchSetArrivedHook(soundSongArrived);
  limiterGain = 1.0f;
  mixedFrames = 0;
  outPeak = 0;
  saturatedIn = 0;
  limitedFrames = 0;
  lastMix = {};
  lateBuffers = 0;
  worstGapUs = 0;
  Mix_SetPostMix(postMix, nullptr);
  for (auto& s : samples) s.reset();
  for (auto& n : loadedSamples) n.reset();
  lastPlayed.fill(0);
  loadMenuSamples();
#ifdef __EMSCRIPTEN__
  // A page may play sound only once the player has clicked or pressed a
  // key on it (or the browser's settings allow it): until then its audio
  // stays suspended, or its songs are refused, and the game plays on in
  // silence. The browser resumes the audio at the next key or click.
  if (EM_ASM_INT({
        var refused = navigator.userActivation && !navigator.userActivation.hasBeenActive;
        return SDL.audioContext.state == 'running' && !refused ? 1 : 0;
      }) == 0) {
    std::printf("Sound is off until the page may play sound (a click or a key on it)\n");
    noticeShow("Sound is off");
  }
#endif
  return 1;
}

bool soundIsOn() { return mixerOpen; }
int soundBufferFrames() { return bufferFrames; }
const std::string& soundOffReason() { return offReason; }

soundMixStats_t soundMixStats() {
  soundMixStats_t st;
  st.mixedFrames = mixedFrames.load();
  st.peak = outPeak.load();
  st.saturatedIn = saturatedIn.load();
  st.limitedFrames = limitedFrames.load();
  st.lateBuffers = lateBuffers.load();
  st.worstGapUs = worstGapUs.load();
  return st;
}

bool soundSetPlayLog(const std::string& path) {
  playLog = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (*playLog) return true;
  playLog.reset();
  return false;
}

int loadSample(const std::string& fileName, int index) {
  if (!validSlot(index)) return 0;
  lastPlayed[index] = 0;
  if (loadedSamples[index] && *loadedSamples[index] == fileName) return 1;
  loadedSamples[index] = fileName;
  samples[index].reset();
  ++sampleLoads;
  if (!mixerOpen) return 0;  // sound is off: nothing to load, nothing to report
  if ((samples[index] = takePrefetched(fileName))) return 1;
  ++sampleDecodes;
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
  for (const auto& s : LEVEL_SAMPLES) loadSample(packGetFile(sndDir, s.file), s.slot);

  const settings_t* set = setting();
  if (set->disableMusic || !musicFile) return;
  std::string songPath = packGetFile("./", *musicFile);
  // The next level of the same song: it keeps playing where it is.
  if (songPath == ms.lastLoadedSongFn) return;
  if (set->userMusic) return;

  // The old level song, when it is the one playing, fades out and the new
  // one follows it at once.
  const bool replacesPlaying = mus[MUS_GAME] && mus[MUS_GAME].get() == current && musicActive();
  freeMusic(MUS_GAME);
  ms.lastLoadedSongFn = songPath;
  openMusic(MUS_GAME, songPath);
  ms.mPos[MUS_GAME] = 0;
  if (replacesPlaying || !musicActive()) startMusic(MUS_GAME, -1, 500);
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
  if (samples[sample]) logEvent("play " + std::to_string(sample));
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
int sndSampleDecodes() { return sampleDecodes; }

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
  if (!openMusic(MUS_MENU, "data/menu-music.ogg", false) && mixerOpen && awaitedSong[MUS_MENU].empty())
    std::printf("initSound(); Error; couldn't load menu-music.\n");
  startMusic(MUS_MENU, -1, 1500);
}

void soundSongArrived(const std::string& path) {
  for (int which : {MUS_MENU, MUS_GAME}) {
    // A stream that has moved on to another song no longer waits for this one.
    if (!mixerOpen || awaitedSong[which] != path || mus[which]) continue;
    if (!openMusic(which, path)) continue;
    // It starts as it would have, had it been there: the menu tune while the
    // menu is up, a level song when nothing else plays. A fade-out still
    // running starts the state's tune when it ends.
    if (musicActive() || ms.fadeOut > 0) continue;
    if (which == MUS_MENU && ms.lastState == STATEMENU) startMusic(MUS_MENU, -1, 1500);
    if (which == MUS_GAME && ms.lastLoadedSongFn == path) startMusic(MUS_GAME, -1, 500);
  }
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
        // The old song fades out quickly and the new one follows at once.
        fadeOutPlaying(USER_SONG_FADE_OUT_MS);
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

void soundRun(Surface* screen, int state, MusicHold hold) {
  const settings_t* set = setting();
  if (set->musicVol == 0 || set->disableMusic) return;
  const int frameMs = getTicks();
  // Before anything else: a song waiting for the end of a fade-out starts
  // now, so a silent moment is not mistaken for the end of a user song.
  servicePending(frameMs);

  if (set->userMusic && ms.numUserSongs > 0) {
    auto advance = [](int step) {
      ms.userSong += step;
      if (ms.userSong >= ms.numUserSongs) ms.userSong = 0;
      if (ms.userSong < 0) ms.userSong = ms.numUserSongs - 1;
      soundPlayUserSongNum(ms.userSong, &ms.lastLoadedSongFn);
    };
    if (mixerOpen && !Mix_PlayingMusic() && pending.which < 0) advance(+1);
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
    // Also done the moment the mixer has finished fading the old tune out:
    // slow frames (a level being set up) must not leave a silence while the
    // game's own count catches up. Not on the fast clock, which runs ahead
    // of the mixer by design.
    if (fadeOutAudible && mixerKeepsPace() && !musicActive()) ms.fadeOut = 0;
    // Done when the time is used up. Frames of exactly 20 ms bring it to 0,
    // which must count too, or the new tune would never come in.
    if (ms.fadeOut <= 0) {
      fadeOutAudible = false;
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
    fadeOutAudible = musicActive();
    if (musicActive() && Mix_FadingMusic() != MIX_FADING_OUT) {
      logEvent("music-out");
      Mix_FadeOutMusic(500);
    }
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
  Mix_VolumeMusic(mixerVolume(setting()->musicVol));
}

void applySettings() {
  soundSetSndVol(setting()->soundVol);
  soundSetMusVol(setting()->musicVol);
}

void soundSetSndVol(int v) {
  if (mixerOpen) Mix_Volume(-1, mixerVolume(v));
}

int soundMixerVolume(int v) { return mixerVolume(v); }

const soundMusicState_t& soundMusicState() { return ms; }

void soundPrefetchSamples(const std::string& sndDir) {
  if (!mixerOpen) return;
  // What a slot already holds is never decoded again (loadSample keeps it).
  std::vector<std::string> files;
  for (const auto& s : LEVEL_SAMPLES) {
    std::string file = packGetFile(sndDir, s.file);
    if (loadedSamples[s.slot] != file) files.push_back(std::move(file));
  }
  // Asked again for what the loader has or is decoding: nothing to do.
  if (files.empty() || files == prefetch.files) return;
  prefetchJoin();
  {
    std::lock_guard<std::mutex> g(prefetch.lock);
    prefetch.ready.clear();
  }
  prefetch.files = files;
  // The Ogg decoder is set up here, on the main thread, not first on the loader.
  Mix_Init(MIX_INIT_OGG);
  // Without threads the effects are decoded when they are first played.
  if (!PLATFORM_THREADS) return;
  prefetch.worker = std::thread([files = prefetch.files] {
    for (const std::string& file : files) {
      if (prefetch.stop) return;
      std::string bytes;
      // Failures are left to loadSample, which reports them as it always has.
      if (safeReadFile(file, SAMPLE_FILE_MAX, bytes) != FileStatus::Ok) continue;
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      ChunkPtr c(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
      if (!c) continue;
      std::lock_guard<std::mutex> g(prefetch.lock);
      prefetch.ready[file] = std::move(c);
    }
  });
}

void soundPrefetchWait() {
  if (prefetch.worker.joinable()) prefetch.worker.join();
}

void soundCleanUp() {
  prefetchJoin();
  {
    std::lock_guard<std::mutex> g(prefetch.lock);
    prefetch.ready.clear();
  }
  prefetch.files.clear();
  if (mixerOpen) Mix_HaltMusic();
  current = nullptr;
  pending = pendingStart_t{};
  fadeOutAudible = false;
  for (auto& a : awaitedSong) a.clear();
  retired.reset();
  for (auto& m : mus) m.reset();
  for (auto& s : samples) s.reset();
  for (auto& n : loadedSamples) n.reset();
  lastPlayed.fill(0);
  ms = soundMusicState_t{};
  playLog.reset();
  if (mixerOpen) {
    Mix_HaltChannel(-1);
    // The post-mix hook stays until the device is closed, so every buffer
    // the device takes is counted; the next initSound sets it again.
    Mix_CloseAudio();
    mixerOpen = false;
  }
}

void soundSilenceForExit() {
  if (!mixerOpen) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  SDL_PauseAudio(1);
}

void soundShutDown() {
  // The device must be closed here, before SDL's own exit handler and the
  // libraries' unloading: a mixer thread left running would crash the exit.
  // With the small buffer, SDL's close (which sleeps two buffers for the
  // device to drain) takes about 50 ms.
  logEvent("end saturated " + std::to_string(saturatedIn.load()) + " limited " +
           std::to_string(limitedFrames.load()) + " late " + std::to_string(lateBuffers.load()) +
           " worst-gap-us " + std::to_string(worstGapUs.load()));
  soundCleanUp();
}
