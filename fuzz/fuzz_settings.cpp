// SPDX-License-Identifier: GPL-3.0-or-later
// settings.ini: whatever a file sets must write and read back the same.
#include "fuzz_util.h"
#include "io/settings.h"

// Reads each input as settings, writes them out and reads that text back: the copy must match in
// every field that same checks, must not count as a first run and must write the same text again,
// and a player name over SETTINGS_NAME_MAX fails at once.
FUZZ_QUIET_INIT

namespace {
// Compares the thirteen fields a written file carries; firstRun is left out and checked on its own
// on the read-back copy.
bool same(const settings_t& a, const settings_t& b) {
  return a.wizVol == b.wizVol && a.soundVol == b.soundVol && a.musicVol == b.musicVol &&
         a.showFps == b.showFps && a.wizClock == b.wizClock && a.arcadeMode == b.arcadeMode &&
         a.particles == b.particles && a.packDir == b.packDir && a.playerName == b.playerName &&
         a.musicDir == b.musicDir && a.userMusic == b.userMusic && a.disableMusic == b.disableMusic &&
         a.uploadStats == b.uploadStats;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  settings_t s;
  settingsFromText(fuzzText(data, size), s);
  if (s.playerName.size() > SETTINGS_NAME_MAX) fuzzFail("a player name longer than the table holds");
  const std::string written = settingsText(s);
  settings_t back;
  settingsFromText(written, back);
  if (!same(s, back)) fuzzFail("written settings read back different");
  if (back.firstRun != 0) fuzzFail("written settings count as a first run");
  if (settingsText(back) != written) fuzzFail("settings read back write a different text");
  return 0;
}
