// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/helpcard.h"

#include "gfx/text.h"
#include "platform/input.h"

namespace {
// Key names joined by spaces, going on to a new line before a name would
// pass the column's edge.
std::vector<std::string> wrapKeys(const std::vector<std::string>& names) {
  // The list starts with one empty line so the first name always goes in whole; a single name
  // longer than HELP_PC_CHARS still gets a line of its own, uncut.
  std::vector<std::string> lines(1);
  for (const std::string& n : names) {
    std::string& line = lines.back();
    if (line.empty()) {
      line = n;
    } else if (line.size() + 1 + n.size() <= HELP_PC_CHARS) {
      line += " " + n;
    } else {
      // With HELP_PC_CHARS at 15, "Up Down Left" (12) plus " Right" would make 18, so "Right"
      // opens a second line.
      lines.push_back(n);
    }
  }
  return lines;
}

// Each control's key names follow in the order the controls are given.
std::vector<std::string> keysOf(std::initializer_list<int> ctrls) {
  std::vector<std::string> all;
  for (int c : ctrls)
    for (std::string& n : inputKeyNames(c)) all.push_back(std::move(n));
  return all;
}
}  // namespace

std::string promptFitting(const std::vector<std::string>& lines, size_t maxChars) {
  // The caller lists its wordings in order of preference, so the first one that fits wins.
  for (const std::string& l : lines)
    if (l.size() <= maxChars) return l;
  if (lines.empty()) return "";
  const std::string& last = lines.back();
  // With maxChars 10, "Undo: Y, restart: A" keeps 8 characters and becomes "Undo: Y,..".
  return maxChars < 2 ? std::string() : last.substr(0, maxChars - 2) + "..";
}

std::vector<helpCardRow_t> helpCardRows() {
  return {
      {"Move", "stick", wrapKeys(keysOf({CTRL_UP, CTRL_DOWN, CTRL_LEFT, CTRL_RIGHT}))},
      {"Grab, push", "hold B", wrapKeys(keysOf({CTRL_B, CTRL_X}))},
      {"Restart x2", "A", wrapKeys(keysOf({CTRL_A}))},
      {"Undo", "Y", wrapKeys(keysOf({CTRL_Y}))},
      {"Hint -10s", "Help2", wrapKeys(keysOf({CTRL_HELP2}))},
      {"Pause/back", "Help1", wrapKeys(keysOf({CTRL_HELP1}))},
      {"Songs", "L R", wrapKeys(keysOf({CTRL_L, CTRL_R}))},
      {"Fullscreen", "", {INPUT_FULLSCREEN_KEYS}},
      {"Screenshot", "", {INPUT_SCREENSHOT_KEYS}},
  };
}

void drawHelpCard(Surface* screen) {
  constexpr int LINE = 12;
  int y = HELP_PANEL_Y;
  txtWrite(screen, 0, "Controls", HELP_ACTION_X, y);
  txtWrite(screen, 0, "Button", HELP_HANDHELD_X, y);
  txtWrite(screen, 0, "PC keys", HELP_PC_X, y);
  y += LINE;
  // The height a row takes is one LINE for each of its PC lines.
  for (const helpCardRow_t& r : helpCardRows()) {
    txtWrite(screen, 0, r.action, HELP_ACTION_X, y);
    txtWrite(screen, 0, r.handheld, HELP_HANDHELD_X, y);
    for (const std::string& l : r.pcLines) {
      txtWrite(screen, 0, l, HELP_PC_X, y);
      y += LINE;
    }
  }
}
