// The real binary with SDL's disk audio driver: what the game starts up with
// really reaches the sound output, and what the settings silence does not.
#include "tavrick_run.h"

#include <cstdint>

#include "sound_testutil.h"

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
