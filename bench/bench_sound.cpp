// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-fades on the fast clock, where the game's time runs far ahead of the
// mixer's: a state change must never make a frame wait for the mixer to
// finish fading out the other tune. One iteration is a round trip
// menu -> play -> menu, 52 frames with a fade-out and a fade-in each way.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include "support/sound_testutil.h"
#include "ui/menu.h"
#include "io/settings.h"
#include "audio/sound.h"
#include "platform/states.h"
#include "platform/ticks.h"

namespace {

void frame(int state) {
  ticksAdvance(FRAME_MS);
  frameStart();
  soundRun(nullptr, state, MusicHold::None);
}

void BM_CrossFadeRoundTrip(benchmark::State& st) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string dir = sndtest::makeTempDir();
  char* cwd = getcwd(nullptr, 0);
  const std::string oldCwd = cwd ? cwd : ".";
  std::free(cwd);
  if (dir.empty() || chdir(dir.c_str()) != 0 ||
      std::system("mkdir -p data packs/000_tavrick") != 0 ||
      !sndtest::writeOggTone("data/menu-music.ogg", 3000) ||
      !sndtest::writeOggTone("packs/000_tavrick/song.ogg", 3000, 660)) {
    st.SkipWithError("no scratch directory");
    return;
  }
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  ticksSetMode(CLOCK_FAST);
  *setting() = settings_t{};
  if (!initSound()) {
    st.SkipWithError("no mixer");
    return;
  }
  soundSetMusic();
  loadSamples("themes/none", std::string("song.ogg"));
  setMenu(MENUMAIN);
  frame(STATEMENU);

  for (auto _ : st) {
    for (int i = 0; i < 26; ++i) frame(STATEPLAY);
    for (int i = 0; i < 26; ++i) frame(STATEMENU);
  }
  st.SetItemsProcessed(st.iterations() * 52);

  soundCleanUp();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (chdir(oldCwd.c_str()) != 0) std::perror("chdir");
  sndtest::removeTree(dir);
}
BENCHMARK(BM_CrossFadeRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
