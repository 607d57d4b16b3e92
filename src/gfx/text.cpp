// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/text.h"

#include "io/pack.h"
#include "gfx/sprite.h"
#include "platform/display.h"
#include "platform/notice.h"
#include "platform/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// The picture each font slot holds; its glyphs are cut from it by loadFont, and freeSlot resets
// both.
SurfacePtr txtSurf[TXT_NUMFONTS];
// Indexed by character code minus 32: index 0 is the space cell, which is cut but never drawn
// because glyphFor rejects codes below 33.
SpritePtr txtSprites[TXT_NUMFONTS][TXT_NUMGLYPHS];
// The slot's {glyph width, glyph height}. loadFont sets it before trying the picture, so a slot
// whose picture failed still measures text and moves the pen.
int txtSize[TXT_NUMFONTS][2];
// Zeroed on every call for a bad slot, so a caller that wrote into the returned array still gets
// {0, 0} the next time.
int noSize[2];  // answered for slots that do not exist
// Empty after a failed load or freeSlot, so txtLoadGameCharSet never matches it and tries the
// picture again.
std::string slotFile[TXT_NUMFONTS];  // the picture each slot holds
// Counts attempts, failed ones included, because it is raised before the picture is loaded.
int fontLoads = 0;

constexpr int WAVE_AMPLITUDE = 6;
bool recording = false;
// Grows while recording is on, and is emptied only by txtClearRecordedBoxes; turning recording off
// keeps what is there.
std::vector<txtBox> recorded;

bool validSlot(int fontNum) { return fontNum >= 0 && fontNum < TXT_NUMFONTS; }

void freeSlot(int fontNum) {
  for (SpritePtr& s : txtSprites[fontNum]) s.reset();
  txtSurf[fontNum].reset();
  slotFile[fontNum].clear();
}

// Text ends at its first zero byte, as it would in a C string.
size_t textLength(const std::string& txt) { return std::strlen(txt.c_str()); }

// Codes 33 to 122 map to sprites 1 to 90, so 'A' (65) uses sprite 33. Space, control codes, bytes
// above 'z' and glyphs of a slot with no picture all yield null.
const spriteType* glyphFor(int fontNum, unsigned char c) {
  if (c < 33 || c > 122) return nullptr;
  return txtSprites[fontNum][c - 32].get();
}
}  // namespace

void txtInit() {
  loadFont("data/menu/charmap0.png", 0, 9, 12);
  loadFont("data/menu/charmap1.png", 1, 18, 24);
}

void loadFont(const std::string& imgFileName, int fontNum, int w, int h) {
  if (!validSlot(fontNum)) return;
  // The old font goes first, so a picture that fails to load leaves the slot empty rather than
  // holding the previous font.
  freeSlot(fontNum);
  txtSize[fontNum][0] = w;
  txtSize[fontNum][1] = h;
  ++fontLoads;
  txtSurf[fontNum] = loadImg(imgFileName);
  if (txtSurf[fontNum]) slotFile[fontNum] = imgFileName;
  if (!txtSurf[fontNum]) {
    std::printf("fontLoad(); Can't load '%s'\n", imgFileName.c_str());
    return;
  }
  // Cells run 16 to a row. With 9x12 glyphs, k = 15 sits at (135, 0), k = 16 wraps to (0, 12), and
  // the last glyph, k = 90, sits at row 5, column 10, which is (90, 60).
  int x = 0, y = 0;
  for (int k = 0; k < TXT_NUMGLYPHS; ++k) {
    txtSprites[fontNum][k] = cutSprite(txtSurf[fontNum].get(), x, y, w, h);
    x += w;
    if ((k + 1) % 16 == 0) {
      x = 0;
      y += h;
    }
  }
}

void txtLoadGameCharSet(const std::string& font) {
  // The first lookup is copied before the second is made: a lookup result may
  // be shared storage.
  std::string small = packGetFile("themes/chars/", font + "0.png");
  // The next level of the same theme keeps the font it has.
  if (small != slotFile[2]) loadFont(small, 2, 9, 12);
  // Compared with the full path the lookup returns, so the same theme name found in another pack's
  // directory counts as a different picture and is reloaded.
  std::string large = packGetFile("themes/chars/", font + "1.png");
  if (large != slotFile[3]) loadFont(large, 3, 18, 24);
}

int txtFontLoads() { return fontLoads; }

// freeSlot also clears slotFile, so the next txtLoadGameCharSet reloads both pictures.
void txtFreeGameCharSet() {
  freeSlot(2);
  freeSlot(3);
}

txtBox txtMeasure(int fontNum, const std::string& txt, int x, int y) {
  txtBox b;
  b.x = x;
  b.y = y;
  // Assigning from c_str() keeps only the bytes before the first zero byte, the same text that
  // txtWrite draws.
  b.text = txt.c_str();
  // A bad slot gives a box at (x, y) with w and h both 0.
  if (!validSlot(fontNum)) return b;
  const int w = txtSize[fontNum][0], h = txtSize[fontNum][1];
  // Blanks at either end of a line draw nothing and take no room.
  int line = 0, left = -1, right = -1, top = -1, bottom = -1, col = 0;
  // col counts every byte as one cell, spaces and control codes included, just as txtWrite
  // advances its pen. The box is the union of the drawable cells over all lines.
  for (const char* p = b.text.c_str();; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\n' || c == 0) {
      if (c == 0) break;
      ++line;
      col = 0;
      continue;
    }
    // With 9x12 glyphs at (0, 0), "  ab\n c" gives left = 1, right = 4, top = 0 and bottom = 2, so
    // the box is x = 9, y = 0, w = 27, h = 24.
    if (c >= 33 && c <= 122) {
      if (left < 0 || col < left) left = col;
      if (col + 1 > right) right = col + 1;
      if (top < 0) top = line;
      bottom = line + 1;
    }
    ++col;
  }
  // No drawable byte: w and h stay 0 and the box keeps (x, y).
  if (left < 0) return b;
  b.x = x + left * w;
  b.y = y + top * h;
  b.w = (right - left) * w;
  b.h = (bottom - top) * h;
  return b;
}

void txtRecordBoxes(bool on) { recording = on; }
const std::vector<txtBox>& txtRecordedBoxes() { return recorded; }
void txtClearRecordedBoxes() { recorded.clear(); }

void txtWrite(Surface* scr, int fontNum, const std::string& txt, int x, int y) {
  if (!validSlot(fontNum)) return;
  // Only what reaches the screen: a picture drawn off screen (the waving
  // pack box) has its own coordinates.
  if (recording && scr == displayScreen()) {
    txtBox b = txtMeasure(fontNum, txt, x, y);
    // Texts with nothing to draw leave no box.
    if (b.w > 0) recorded.push_back(std::move(b));
  }
  const int w = txtSize[fontNum][0], h = txtSize[fontNum][1];
  int px = x, py = y;
  for (const char* p = txt.c_str(); *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\n') {
      px = x;
      py += h;
      continue;
    }
    // A byte without a glyph draws nothing here, but the next line still moves the pen one cell.
    drawSprite(scr, glyphFor(fontNum, c), px, py);
    px += w;
  }
}

void txtWriteCenter(Surface* scr, int fontNum, const std::string& txt, int x, int y) {
  if (!validSlot(fontNum)) return;
  // len counts every byte before the first zero byte, newlines included. "abcd" in a 9-pixel font
  // centred on x = 100 starts at 82.
  int len = static_cast<int>(textLength(txt));
  txtWrite(scr, fontNum, txt, x - (len * txtSize[fontNum][0]) / 2, y);
}

void txtWave(Surface* scr, int fontNum, const std::string& txt, int x, int y, float* rot) {
  *rot -= static_cast<float>(getTicks()) / 200.0f;
  if (!validSlot(fontNum)) return;
  const int n = static_cast<int>(textLength(txt));
  if (n == 0) return;
  const int w = txtSize[fontNum][0], h = txtSize[fontNum][1];
  // One full period across the text: with 10 bytes, each glyph is about 0.628 radians on from the
  // last.
  const float step = 6.28318531f / static_cast<float>(n);
  int px = x - (n * w) / 2, py = y;
  if (recording && scr == displayScreen()) {
    txtBox b = txtMeasure(fontNum, txt, px, py);
    // The sine ranges from -1 to 1, so the box grows by the amplitude above and below.
    b.y -= WAVE_AMPLITUDE;
    b.h += 2 * WAVE_AMPLITUDE;
    if (b.w > 0) recorded.push_back(std::move(b));
  }
  // i starts at 1, so the first glyph sits at phase step + rot and the last at 2π + rot.
  for (int i = 1; i <= n; ++i) {
    unsigned char c = static_cast<unsigned char>(txt[i - 1]);
    if (c == '\n') {
      px = x;
      py += h;
      continue;
    }
    if (const spriteType* g = glyphFor(fontNum, c)) {
      // The sine offset is added to py, then truncated toward zero when converted to int.
      int wy = static_cast<int>(static_cast<float>(py) + static_cast<float>(WAVE_AMPLITUDE) * std::sin(static_cast<float>(i) * step + *rot));
      drawSprite(scr, g, px, wy);
    }
    px += w;
  }
}

int* getCharSize(int font) {
  if (!validSlot(font)) {
    noSize[0] = noSize[1] = 0;
    return noSize;
  }
  // A pointer into the table itself: it reflects later loadFont calls, and a write through it
  // changes the slot's metrics.
  return txtSize[font];
}

std::vector<std::string> txtBandLines(const std::string& text, size_t maxChars) {
  constexpr size_t MAX_LINES = 2;
  std::vector<std::string> lines;
  // At least 3, so that the resize to maxChars - 2 below keeps at least one character.
  if (maxChars < 3) maxChars = 3;
  std::string rest = text;
  // An empty text gives no lines, so lines.back() below is never reached with an empty vector.
  while (!rest.empty() && lines.size() < MAX_LINES) {
    if (rest.size() <= maxChars) {
      lines.push_back(rest);
      rest.clear();
      break;
    }
    // The space found may sit at index maxChars, giving a full maxChars line. With no space, or
    // only a leading one, the cut falls at maxChars. For "hello world foo" with maxChars 8, the
    // lines are "hello" and "world", with "foo" left over.
    size_t cut = rest.rfind(' ', maxChars);
    if (cut == std::string::npos || cut == 0) cut = maxChars;
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(cut);
    while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  }
  // Text remains after two lines: ".." is appended, trimming the last line first when needed so it
  // still fits maxChars. In the example above, "world" becomes "world..".
  if (!rest.empty()) {
    std::string& last = lines.back();
    if (last.size() + 2 > maxChars) last.resize(maxChars - 2);
    last += "..";
  }
  return lines;
}

void txtDrawBand(Surface* scr, int left, int width, int centreY, const std::vector<txtBandText>& texts) {
  if (!scr || texts.empty()) return;
  struct line {
    int font;
    std::string text;
  };
  std::vector<line> lines;
  // 4 pixels above and 4 below; each line adds its glyph height plus 2.
  int h = 8;  // a margin above and below
  for (const txtBandText& t : texts) {
    // Texts in a bad slot are dropped entirely and take no height.
    if (!validSlot(t.font)) continue;
    // A slot that never loaded has width 0; the floor of 1 keeps the division defined.
    const int glyphW = std::max(1, txtSize[t.font][0]);
    // 2 pixels kept free at each side: a 320-pixel band with a 9-pixel font fits 35 characters.
    const size_t chars = static_cast<size_t>(std::max(3, (width - 4) / glyphW));
    for (std::string& l : txtBandLines(t.text, chars)) {
      lines.push_back({t.font, std::move(l)});
      h += txtSize[t.font][1] + 2;
    }
  }
  const int top = centreY - h / 2;
  SDL_Rect band{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(std::max(0, width)),
                static_cast<Uint16>(h)};
  fillRect(scr, &band, 0);
  int y = top + 4;
  for (const line& l : lines) {
    // Each line is centred on the band's middle column, 1 pixel below its running y.
    txtWriteCenter(scr, l.font, l.text, left + width / 2, y + 1);
    y += txtSize[l.font][1] + 2;
  }
}

void txtDrawNotice(Surface* scr, int frameMs, int left, int width) {
  // Called before any check, so the notice's time keeps running even when scr is null.
  const std::string text = noticeRun(frameMs);
  if (text.empty() || !scr) return;
  // A width of 0 or less means the whole screen width, starting at column 0.
  if (width <= 0) {
    left = 0;
    width = scr->w;
  }
  // Notices always use font slot 0.
  const int glyphW = std::max(1, txtSize[0][0]), glyphH = txtSize[0][1];
  // A glyph's margin at either end of the band.
  const size_t chars = static_cast<size_t>(std::max(3, width / glyphW - 2));
  const std::vector<std::string> lines = txtBandLines(text, chars);
  // 6 pixels of margin above and below the lines.
  const int h = 12 + glyphH * static_cast<int>(lines.size());
  // The band is centred on row 120, whatever the screen's height.
  const int top = 120 - h / 2;
  SDL_Rect band{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(width),
                static_cast<Uint16>(h)};
  fillRect(scr, &band, 0);
  int y = top + 6;
  for (const std::string& l : lines) {
    txtWriteCenter(scr, 0, l, left + width / 2, y);
    y += glyphH;
  }
}
