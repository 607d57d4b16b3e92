// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/settings.h"
#include "platform/trace.h"

#include "platform/notice.h"
#include "platform/safefile.h"
#include "platform/safeopen.h"
#include "core/strutil.h"
#include "io/userfiles.h"

#include <climits>
#include <cstdio>
#include <sstream>

namespace {

settings_t settings;

std::string settingsPath() { return std::string(getConfigDir()) + "/settings.ini"; }

void applyLine(settings_t& s, const std::string& key, const std::string& val) {
  struct IntKey {
    const char* key;
    int settings_t::*field;
    int lo, hi;
  };
  // The two handheld values are only kept and written back: any int will do.
  static const IntKey intKeys[] = {
      {"wizvolume", &settings_t::wizVol, 0, INT_MAX},
      {"soundvol", &settings_t::soundVol, 0, 128},
      {"musicvol", &settings_t::musicVol, 0, 128},
      {"showfps", &settings_t::showFps, 0, 1},
      {"wizclock", &settings_t::wizClock, 0, INT_MAX},
      {"arcademode", &settings_t::arcadeMode, GAMEMODE_CAREER, GAMEMODE_RELAXED},
      {"particles", &settings_t::particles, 0, 1},
      {"usermusic", &settings_t::userMusic, 0, 1},
      {"disablemusic", &settings_t::disableMusic, 0, 1},
      {"uploadstats", &settings_t::uploadStats, 0, 1},
      {"highcontrast", &settings_t::highContrast, 0, 1},
  };
  for (const IntKey& k : intKeys) {
    if (key == k.key) {
      // Blanks before the number are an old habit of hand-edited files;
      // anything after it, or a number out of range, is a mistake that must
      // not become a wrapped or half-read volume.
      const std::string::size_type start = val.find_first_not_of(" \t");
      long long v = 0;
      if (strictInt(start == std::string::npos ? "" : val.substr(start), k.lo, k.hi, v)) {
        s.*k.field = static_cast<int>(v);
      } else {
        std::printf("loadSetting(); Warning: '%s=%s' is not a number from %d to %d, keeping %d.\n", k.key,
                    val.c_str(), k.lo, k.hi, s.*k.field);
      }
      if (k.field == &settings_t::uploadStats) s.firstRun = 0;
      return;
    }
  }
  if (key == "packdir") {
    s.packDir = val;
  } else if (key == "playername") {
    s.playerName = val.substr(0, SETTINGS_NAME_MAX);
  } else if (key == "musicdir") {
    s.musicDir = val;
  }
}

}  // namespace

settings_t* setting() { return &settings; }

void initSettings() { loadSettings(); }

void settingsFromText(const std::string& text, settings_t& s) {
  std::istringstream in(text);
  std::string line, key, val;
  while (textReadLine(in, line)) {
    stripNewLine(line);
    if (splitVals('=', line, key, val)) applyLine(s, key, val);
  }
}

std::string settingsText(const settings_t& s) {
  std::string out;
  auto num = [&out](const char* key, int v) { out += key + std::to_string(v) + "\n"; };
  // A line break inside a text (a music directory named by a stranger) would
  // end the line early and let the rest pose as another key; the reader could
  // only ever get back the part before it anyway.
  auto text = [&out](const char* key, std::string v) {
    stripNewLine(v);
    out += key + v + "\n";
  };
  num("soundvol=", s.soundVol);
  num("musicvol=", s.musicVol);
  out += "# wizclock/vol is ignored on PC.\n";
  num("wizclock=", s.wizClock);
  num("wizvolume=", s.wizVol);
  num("showfps=", s.showFps);
  num("particles=", s.particles);
  num("arcademode=", s.arcadeMode);
  text("packdir=", s.packDir);
  text("playername=", s.playerName);
  text("musicdir=", s.musicDir);
  num("usermusic=", s.userMusic);
  num("disablemusic=", s.disableMusic);
  num("uploadstats=", s.uploadStats);
  // Last, so that a reader which knows only the older lines reads them all
  // and passes over this one.
  num("highcontrast=", s.highContrast);
  return out;
}

void loadSettings() {
  trace("loadSetting():\n");
  settings = settings_t();
  std::string text;
  // The first run has no file; one that is refused was reported.
  if (safeReadFile(settingsPath(), TEXT_FILE_MAX, text) == FileStatus::Ok) settingsFromText(text, settings);
}

void saveSettings() {
  if (!userFilesSaving()) return;
  if (int err = writeFileAtomicErr(settingsPath(), settingsText(settings))) {
    std::printf("saveSettings(); Error: Couldn't open 'settings.ini' for writing.\n");
    noticeShow("Settings not saved: " + saveErrorText(err));
  }
}


