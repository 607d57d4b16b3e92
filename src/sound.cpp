#include "sound.h"

#include "ticks.h"

namespace {
int lastPlayed[SND_NUMSLOTS];
int playedCount[SND_NUMSLOTS];
bool valid(int s) { return s >= 0 && s < SND_NUMSLOTS; }
}  // namespace

void sndPlay(int sample, int /*posX*/) {
  if (valid(sample)) ++playedCount[sample];
}

void sndPlayOnce(int sample, int posX) {
  if (!valid(sample)) return;
  int now = static_cast<int>(ticksNow());
  if (now - lastPlayed[sample] > 49) {
    lastPlayed[sample] = now;
    sndPlay(sample, posX);
  }
}

int sndPlayedCount(int sample) { return valid(sample) ? playedCount[sample] : 0; }
