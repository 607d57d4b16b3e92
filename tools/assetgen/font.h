// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace ag {

std::string dejavu(const std::string& file);  // path of a DejaVu font file

struct FontStyle {
  std::string file;   // DejaVu font path
  int size = 10;      // pixel size of the em
  bool mono = false;  // hinted black-and-white rendering (crisp small text)
  Col top, bottom;    // vertical gradient of the letters
  Col rim;            // outline colour
  int rimRadius = 1;
  float condense = 1.0f;  // horizontal scale of the letters
};

// The game's bitmap font sheet: glyphs 32..122, 16 per row, in cells of
// cellW x cellH, transparent (alpha 0) where nothing is drawn.
Image fontSheet(const FontStyle& st, int cellW, int cellH, int baseline, bool colonForSemicolon);

// One line of text in a proportional font, with its rim, cropped to what
// it covers plus the rim.
Image textLine(const std::string& text, const FontStyle& st);
// The same with a gradient (top, bottom) of its own for each letter.
Image textLineColoured(const std::string& text, const FontStyle& st, const std::vector<std::pair<Col, Col>>& colours);
int textWidth(const std::string& text, const FontStyle& st);

// Draws text so that its box is centred on cx, top at y; several lines
// separated by '\n' go below each other with the given line step.
void drawText(Image& dst, const std::string& text, const FontStyle& st, int x, int y, bool centred, int lineStep = 0);

}  // namespace ag
