// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls on the help card, made from the key map in force, so that the
// card names exactly the keys the game answers to. The picture behind it
// (data/menu/help.png) leaves this panel empty for them.
#include "platform/surface.h"

#include <string>
#include <vector>

// The panel of the picture the rows are written on.
constexpr int HELP_PANEL_Y = 84;
// Columns: what it does, the handheld's button, the PC keys.
constexpr int HELP_ACTION_X = 12;
constexpr int HELP_HANDHELD_X = 112;
constexpr int HELP_PC_X = 176;
// Characters the PC column holds before it goes on to a second line.
constexpr size_t HELP_PC_CHARS = 15;

struct helpCardRow_t {
  std::string action;
  std::string handheld;
  std::vector<std::string> pcLines;  // one or two lines of key names
};
// The first of the prompt lines that fits maxChars characters (a prompt
// naming the player's own long key names takes a shorter wording); the last
// one, cut with "..", when none does.
std::string promptFitting(const std::vector<std::string>& lines, size_t maxChars);
// Every row of the card, in order.
std::vector<helpCardRow_t> helpCardRows();
// The heading and the rows, in the small font.
void drawHelpCard(Surface* screen);
