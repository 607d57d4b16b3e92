// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/windowprefs.h"

#include "io/desktopini.h"

#include <cstdlib>
#include <string>

namespace {
constexpr int MAX_SCALE = 16;  // as --scale takes it
}

windowPrefs_t windowPrefsLoad() {
  windowPrefs_t p;
  const auto ini = desktopIniRead();
  auto value = [&ini](const char* key) {
    auto it = ini.find(key);
    return it == ini.end() ? 0 : std::atoi(it->second.c_str());
  };
  const int scale = value("scale");
  p.scale = scale > 0 && scale <= MAX_SCALE ? scale : 0;
  p.fullscreen = value("fullscreen") != 0;
  return p;
}

bool windowPrefsSave(int scale, bool fullscreen) {
  return desktopIniWrite({{"scale", std::to_string(scale)}, {"fullscreen", fullscreen ? "1" : "0"}});
}
