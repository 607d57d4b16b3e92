// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/keylayout.h"

#include "io/desktopini.h"
#include "platform/input.h"

#include <cstdio>
#include <string>

namespace {
const std::string PREFIX = "key.";
}  // namespace

void keyLayoutLoad() {
  // Defaults are restored first, so a key line removed from the file takes its button back to its
  // default keys.
  inputDefaultKeyMap();
  // The map is sorted by key name and keeps one value per key, the last line of repeats.
  for (const auto& kv : desktopIniRead()) {
    // A key shorter than the prefix compares unequal as well and is skipped.
    if (kv.first.compare(0, PREFIX.size(), PREFIX) != 0) continue;
    const std::string button = kv.first.substr(PREFIX.size());
    const int ctrl = inputCtrlByName(button);
    const SDLKey key = inputKeyByName(kv.second);
    const std::string path = desktopIniPath();
    const char* file = path.c_str();
    if (ctrl < 0) {
      std::printf("Warning: %s: '%s=%s': there is no button %s.\n", file, kv.first.c_str(),
                  kv.second.c_str(), button.c_str());
      continue;
    }
    if (key == SDLK_UNKNOWN) {
      std::printf("Warning: %s: '%s=%s': no key is called '%s'; %s keeps its keys.\n", file,
                  kv.first.c_str(), kv.second.c_str(), kv.second.c_str(), button.c_str());
      continue;
    }
    // inputSetKey returns the button that now owns the key; any button other than ctrl means the
    // assignment was refused.
    const int owner = inputSetKey(ctrl, key);
    if (owner != ctrl)
      std::printf("Warning: %s: '%s=%s': that key is %s's already; %s keeps its keys.\n", file,
                  kv.first.c_str(), kv.second.c_str(), inputCtrlName(owner).c_str(), button.c_str());
  }
}
