// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/padlayout.h"

#include "io/desktopini.h"
#include "platform/input.h"

#include <cstdio>

namespace {
// Load skips every key that lacks this prefix, and save builds its keys from it.
const std::string PREFIX = "pad.";

// A pad button number, or -1 for none; false for anything else.
bool parseButton(const std::string& s, int& out) {
  // "-1" is the only accepted form that is not all digits; it leaves the control without a button.
  if (s == "-1") {
    out = -1;
    return true;
  }
  // At most three digits keeps v below 1000, so it cannot overflow before the 255 check; "007"
  // reads as 7.
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 255) return false;
  out = v;
  return true;
}
}  // namespace

void padLayoutLoad() {
  // Defaults first, so a control the file never names keeps its default button.
  inputDefaultPadLayout();
  for (const auto& kv : desktopIniRead()) {
    if (kv.first.compare(0, PREFIX.size(), PREFIX) != 0) continue;
    const int ctrl = inputCtrlByName(kv.first.substr(PREFIX.size()));
    int padButton = -1;
    if (ctrl < 0 || !parseButton(kv.second, padButton)) {
      std::printf("padLayoutLoad(); Warning: ignored '%s=%s' in %s\n", kv.first.c_str(),
                  kv.second.c_str(), desktopIniPath().c_str());
      continue;
    }
    inputSetPadButton(ctrl, padButton);
  }
}

void padLayoutSave() {
  const auto have = desktopIniRead();
  std::vector<std::pair<std::string, std::string>> missing;
  for (int c = 0; c < CTRL_NUM; ++c) {
    const std::string key = PREFIX + inputCtrlName(c);
    // A line already in the file keeps its value, and a control without a button is not written.
    if (inputPadButton(c) >= 0 && !have.count(key))
      missing.emplace_back(key, std::to_string(inputPadButton(c)));
  }
  if (!missing.empty()) desktopIniWrite(missing);
}
