// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/record.h"

#include "platform/input.h"
#include "cli/replay.h"

#include <fstream>

namespace {
// Events are written only while this is open, so presses before recordStart or after recordStop
// leave no line.
std::ofstream out;
// This is the frame stamped on each line. It starts at 1 because the replay parser refuses frames
// below 1.
int currentFrame = 1;

void onButton(int ctrl, int state) {
  if (!out.is_open()) return;
  if (ctrl < 0) {
    out << currentFrame << " QUIT\n";
  } else {
    out << currentFrame << ' ' << replayButtonName(ctrl) << (state ? " down" : " up") << '\n';
  }
  // Keep the file whole if the run is killed rather than quit.
  out.flush();
}
}  // namespace

bool recordStart(const std::string& path, std::string& err) {
  // Any earlier recording is closed and its listener dropped before the new file is truncated and
  // opened.
  recordStop();
  out.open(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    err = "cannot write recording " + path;
    return false;
  }
  out << "# tavrick replay: frame button state\n";
  out.flush();
  currentFrame = 1;
  inputSetListener(onButton);
  return true;
}

void recordSetFrame(int frame) { currentFrame = frame; }

void recordStop() {
  if (!out.is_open()) return;
  inputSetListener(nullptr);
  out.close();
}
