#pragma once
#include <string>
#include <vector>

// desktop.ini beside settings.ini: what the game remembers about the desktop
// it runs on (window scale, full screen, game-pad buttons). Several modules
// own keys in it, so a writer changes only its own lines and keeps every
// other line, comments included, exactly as it found them.
//
// Lines follow the settings file's grammar: "#" in the first column starts
// a comment, the first "=" splits key from value, nothing is trimmed.
struct desktopIni_t {
  std::vector<std::string> lines;
};

// A missing file reads as empty (true); false when it exists but cannot be read.
bool desktopIniLoad(const std::string& path, desktopIni_t& ini);
// The value of the last line with this key; fallback when there is none.
std::string desktopIniGet(const desktopIni_t& ini, const std::string& key,
                          const std::string& fallback = "");
// Sets key to value in the first line that has it (later lines with the key
// are dropped), or adds a line at the end.
void desktopIniSet(desktopIni_t& ini, const std::string& key, const std::string& value);
// Writes the file atomically (platform/safefile).
bool desktopIniSave(const std::string& path, const desktopIni_t& ini);
// Reads the file as it is now, sets the given keys and writes it back, so
// lines another module wrote since start-up are kept.
bool desktopIniUpdate(const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& values);
