// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-width bitmap fonts. A font picture holds the 91 glyphs of the codes 32
// (space) to 122 ('z'), 16 to a row. Slots 0 and 1 are the menu fonts (small
// 9x12, large 18x24) and stay loaded; slots 2 and 3 are the level's theme
// fonts, kept from one level to the next while the theme stays the same.

#include <SDL.h>

#include "platform/surface.h"

#include <string>
#include <vector>

constexpr int TXT_NUMFONTS = 4;
constexpr int TXT_NUMGLYPHS = 91;

// Loads the two menu fonts from data/menu/.
void txtInit();
// Loads a font picture into a slot (replacing what it held) and cuts its glyphs.
void loadFont(const std::string& imgFileName, int fontNum, int w, int h);
// Loads the level font "<font>0.png" and "<font>1.png" from themes/chars/ of
// the pack into slots 2 and 3; a slot already holding that picture is kept.
void txtLoadGameCharSet(const std::string& font);
// How many font pictures have been loaded (or tried) since start.
int txtFontLoads();
// Empties slots 2 and 3.
void txtFreeGameCharSet();

// Draws txt with its first glyph's top-left corner at (x, y). A newline goes
// back to x one glyph height lower; bytes without a glyph (space, control
// codes, anything above 'z') only advance the pen.
void txtWrite(Surface* scr, int fontNum, const std::string& txt, int x, int y);
// One line of text centred on x.
void txtWriteCenter(Surface* scr, int fontNum, const std::string& txt, int x, int y);
// Centred text whose glyphs ride one sine period spanning the text; advances
// the caller's phase *rot by the last frame's length (5 radians a second).
void txtWave(Surface* scr, int fontNum, const std::string& txt, int x, int y, float* rot);
// The notice of the moment (platform/notice.h), if any, on a black band
// across the middle of the screen, or of the columns from left on, width
// wide (in a level: the board, so the side panel's numbers stay in sight);
// a text too long for one line of the band takes two. Counts its time
// down by frameMs.
void txtDrawNotice(Surface* scr, int frameMs, int left = 0, int width = 0);
// A message on a black band of the columns from left on, width wide,
// centred on the line centreY: each text in its font, broken onto a second
// line where it is too wide for the band. In a level the band spans the
// board, so the side panel's clock and score stay in sight.
struct txtBandText {
  int font;
  std::string text;
};
void txtDrawBand(Surface* scr, int left, int width, int centreY, const std::vector<txtBandText>& texts);
// The lines a text takes on a band of at most maxChars a line: broken at
// spaces, two lines at most, the rest cut with "..".
std::vector<std::string> txtBandLines(const std::string& text, size_t maxChars);
// The slot's {glyph width, glyph height}.
int* getCharSize(int font);

// The box a text takes: its glyph cells, every line, at the place it is
// drawn; a waving text's box reaches as far as the wave does.
struct txtBox {
  int x = 0, y = 0, w = 0, h = 0;
  std::string text;
};
// The box txtWrite would fill with txt at (x, y); w and h are 0 for a text
// with nothing to draw.
txtBox txtMeasure(int fontNum, const std::string& txt, int x, int y);
// While on, every text drawn on the screen (SDL's video surface) also keeps
// its box (texts with nothing to draw
// keep none), so a screen's layout can be checked from the boxes alone.
void txtRecordBoxes(bool on);
const std::vector<txtBox>& txtRecordedBoxes();
void txtClearRecordedBoxes();
