// Cross-fades on the fast clock, where the game's time runs far ahead of the
// mixer's: a state change must never make a frame wait for the mixer to
// finish a fade-out. One iteration is a round trip play -> editor -> play,
// 52 frames with a fade-out and a fade-in each way.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "menu.h"
#include "settings.h"
#include "sound.h"
#include "states.h"
#include "ticks.h"

namespace {

void writeTone(const std::string& path, int ms) {
  const int frames = 44100 * ms / 1000;
  auto le = [](std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::ofstream f(path, std::ios::binary);
  const uint32_t dataLen = static_cast<uint32_t>(frames) * 4;
  f.write("RIFF", 4);
  le(f, 36 + dataLen, 4);
  f.write("WAVEfmt ", 8);
  le(f, 16, 4);
  le(f, 1, 2);
  le(f, 2, 2);
  le(f, 44100, 4);
  le(f, 44100 * 4, 4);
  le(f, 4, 2);
  le(f, 16, 2);
  f.write("data", 4);
  le(f, dataLen, 4);
  for (int i = 0; i < frames; ++i) {
    auto v = static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(i * 0.06)));
    le(f, v, 2);
    le(f, v, 2);
  }
}

void frame(int state) {
  ticksAdvance(FRAME_MS);
  frameStart();
  soundRun(nullptr, state);
}

void BM_CrossFadeRoundTrip(benchmark::State& st) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char tmpl[] = "/tmp/tavrick-bench-sound-XXXXXX";
  const std::string dir = mkdtemp(tmpl) ? tmpl : "";
  char* cwd = getcwd(nullptr, 0);
  const std::string oldCwd = cwd ? cwd : ".";
  std::free(cwd);
  if (dir.empty() || chdir(dir.c_str()) != 0 || std::system("mkdir -p packs/000_tavrick") != 0) {
    st.SkipWithError("no scratch directory");
    return;
  }
  writeTone("packs/000_tavrick/song.wav", 2000);
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  ticksSetMode(CLOCK_FAST);
  *setting() = settings_t{};
  setMenu(MENUMAIN);
  if (!initSound()) {
    st.SkipWithError("no mixer");
    return;
  }
  loadSamples("themes/none", std::string("song.wav"));  // the level song starts at once
  frame(STATEPLAY);

  for (auto _ : st) {
    for (int i = 0; i < 26; ++i) frame(STATEEDIT);
    for (int i = 0; i < 26; ++i) frame(STATEPLAY);
  }
  st.SetItemsProcessed(st.iterations() * 52);

  soundCleanUp();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (chdir(oldCwd.c_str()) != 0) std::perror("chdir");
  std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(BM_CrossFadeRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
