#include "sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <memory>

#include "ticks.h"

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

soundMusicState_t ms;

bool validSlot(int s) { return s >= 0 && s < SND_NUMSLOTS; }

}  // namespace

int initSound() {
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0) {
    std::printf("Couldn't open audio: '%s'\n", Mix_GetError());
    return 0;
  }
  mixerOpen = true;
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
  if (mixerOpen) samples[index].reset(Mix_LoadWAV(fileName.c_str()));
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

void loadSamples(const std::string& /*sndDir*/, const std::optional<std::string>& /*musicFile*/) {}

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

int sndPlayedCount(int sample) { return validSlot(sample) ? playedCount[sample] : 0; }

void soundSetMusic() {}

void soundPlayUserSongNum(int /*num*/, std::string* /*songName*/) {}

void soundRun(SDL_Surface* /*screen*/, int /*state*/) {}

void soundSetMusVol(int /*v*/) {}

void soundSetSndVol(int v) {
  if (mixerOpen) Mix_Volume(-1, v);
}

const soundMusicState_t& soundMusicState() { return ms; }

void soundCleanUp() {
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
