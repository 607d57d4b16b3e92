// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/notice.h"

namespace {
std::string text;
int msLeft = 0;
}  // namespace

void noticeShow(const std::string& t, int ms) {
  text = t;
  msLeft = ms;
}

// The frame that takes msLeft to zero still returns the text; at 2000 ms and 16 ms frames it shows
// for 125 frames.
std::string noticeRun(int frameMs) {
  if (msLeft <= 0) return std::string();
  std::string shown = text;
  msLeft -= frameMs;
  if (msLeft <= 0) text.clear();
  return shown;
}

const std::string& noticeText() { return text; }
