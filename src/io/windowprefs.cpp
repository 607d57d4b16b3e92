// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/windowprefs.h"

#include "io/desktopini.h"

#include "core/strutil.h"

#include <cstdio>
#include <string>

namespace {
constexpr int MAX_SCALE = 16;  // as --scale takes it
}

windowPrefs_t windowPrefsLoad() {
  windowPrefs_t p;
  const auto ini = desktopIniRead();
  // A value that is not a whole number in its range is the default, with a
  // word: read loosely, "scale=4294967298" once wrapped round to a 2x window.
  auto value = [&ini](const char* key, long long lo, long long hi, long long fallback) {
    auto it = ini.find(key);
    if (it == ini.end()) return fallback;
    long long v = fallback;
    if (!strictInt(it->second, lo, hi, v))
      std::printf("windowPrefsLoad(); Warning: '%s=%s' in desktop.ini is not a number from %lld to %lld, ignored.\n",
                  key, it->second.c_str(), lo, hi);
    return v;
  };
  p.scale = static_cast<int>(value("scale", 1, MAX_SCALE, 0));
  p.fullscreen = value("fullscreen", 0, 1, 0) != 0;
  return p;
}

bool windowPrefsSave(int scale, bool fullscreen) {
  return desktopIniWrite({{"scale", std::to_string(scale)}, {"fullscreen", fullscreen ? "1" : "0"}});
}
