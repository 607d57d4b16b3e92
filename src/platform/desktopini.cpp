#include "platform/desktopini.h"

#include "platform/safefile.h"

#include <cerrno>
#include <fstream>
#include <sys/stat.h>

namespace {
// The key of a line, or false for comments and lines without "=".
bool lineKey(const std::string& line, std::string& key) {
  if (line.empty() || line[0] == '#') return false;
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = line.substr(0, eq);
  return true;
}
}  // namespace

bool desktopIniLoad(const std::string& path, desktopIni_t& ini) {
  ini.lines.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    struct stat st {};
    return stat(path.c_str(), &st) != 0 && errno == ENOENT;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ini.lines.push_back(line);
  }
  return !in.bad();
}

std::string desktopIniGet(const desktopIni_t& ini, const std::string& key,
                          const std::string& fallback) {
  std::string value = fallback, k;
  for (const std::string& line : ini.lines)
    if (lineKey(line, k) && k == key) value = line.substr(key.size() + 1);
  return value;
}

void desktopIniSet(desktopIni_t& ini, const std::string& key, const std::string& value) {
  bool done = false;
  std::vector<std::string> out;
  std::string k;
  for (const std::string& line : ini.lines) {
    if (lineKey(line, k) && k == key) {
      if (!done) out.push_back(key + "=" + value);
      done = true;
    } else {
      out.push_back(line);
    }
  }
  if (!done) out.push_back(key + "=" + value);
  ini.lines = std::move(out);
}

bool desktopIniSave(const std::string& path, const desktopIni_t& ini) {
  std::string content;
  for (const std::string& line : ini.lines) content += line + "\n";
  return writeFileAtomic(path, content);
}

bool desktopIniUpdate(const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& values) {
  desktopIni_t ini;
  // An unreadable file is not overwritten: its other lines would be lost.
  if (!desktopIniLoad(path, ini)) return false;
  desktopIni_t before = ini;
  for (const auto& kv : values) desktopIniSet(ini, kv.first, kv.second);
  if (ini.lines == before.lines) return true;
  return desktopIniSave(path, ini);
}
