// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// The player's choices that outlive a run, kept in "settings.ini" in the
// configuration directory. The menus change the fields directly and call
// saveSettings at the moments a change should be kept.
struct settings_t {
  int wizVol = 52;       // older handheld's hardware volume; kept, no effect
  int soundVol = 64;     // effects, 0-128
  int musicVol = 72;     // music, 0-128
  int showFps = 0;
  int wizClock = 500;    // older handheld's processor clock; kept, no effect
  int arcadeMode = 0;    // GAMEMODE_CAREER, GAMEMODE_ARCADE or GAMEMODE_RELAXED
  int particles = 1;
  std::string packDir = "packs/tavrick";
  std::string playerName = "player";  // at most 10 characters
  std::string musicDir = ".";
  int userMusic = 0;
  int disableMusic = 0;
  int uploadStats = 1;
  int highContrast = 0;  // 1 draws each brick kind's symbol large in black or white
  int online = 0;    // run-time state of the reporting option; never stored
  int firstRun = 1;  // 1 until a file with an "uploadstats" line was read
};

// The values of arcadeMode. Relaxed came last, so that older files keep
// their meaning.
constexpr int GAMEMODE_CAREER = 0;
constexpr int GAMEMODE_ARCADE = 1;
constexpr int GAMEMODE_RELAXED = 2;
inline bool settingArcade(const settings_t& s) { return s.arcadeMode == GAMEMODE_ARCADE; }
inline bool settingRelaxed(const settings_t& s) { return s.arcadeMode == GAMEMODE_RELAXED; }

// Longest name the high-score table holds.
constexpr std::string::size_type SETTINGS_NAME_MAX = 10;

settings_t* setting();
void initSettings();
// Defaults, then whatever the file gives over them.
void loadSettings();
void saveSettings();
// The file's lines applied over s, and the file's written form of s; a
// record written and read back over the defaults is the same record.
void settingsFromText(const std::string& text, settings_t& s);
std::string settingsText(const settings_t& s);
