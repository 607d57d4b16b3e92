// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box that shows one pack in the pack choice: its icon, name, author,
// comment and number of levels.

struct Surface;

// A box's size, and where its texts go in it: clear of the rim by a few
// pixels on every side, and of the icon's frame.
constexpr int PACKBOX_W = 260;
constexpr int PACKBOX_H = 48;
constexpr int PACKBOX_TEXT_X = 46;      // name and comment, from the box's left
constexpr int PACKBOX_TEXT_RIGHT = 250;  // author and level count end here
constexpr int PACKBOX_LINE_Y[3] = {5, 18, 31};
constexpr int PACKBOX_ICON_X = 7, PACKBOX_ICON_Y = 8;

void showPackBox(Surface* screen, int posx, int posy, int packNum);
// Whether the box picture is loaded (it is only while the pack choice is shown).
bool packBoxLoaded();
// Releases the box picture when the pack choice is left.
void packFreeGfx();
