// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/gfx_fixture.h"
#include "gfx/text.h"

#include <string>
#include <vector>

using namespace gfxtest;

namespace {
// Every glyph cell is filled with its own colour, so a pixel tells which glyph
// was drawn there.
uint16_t glyphColor(int code) { return static_cast<uint16_t>(0x8000 | (code - 32 + 1)); }

// Builds a font sheet of 16 cells across and 6 down, each w by h; cell k sits at column k % 16,
// row k / 16, and is filled with the colour of character 32 + k over a cyan background.
void writeFontPng(const std::string& path, int w, int h) {
  SurfacePtr img = makeSurface(16 * w, 6 * h);
  fill(img.get(), 0, 0, img->w, img->h, CYAN);
  for (int k = 0; k < TXT_NUMGLYPHS; ++k)
    fill(img.get(), (k % 16) * w, (k / 16) * h, w, h, glyphColor(32 + k));
  ASSERT_TRUE(savePng(img.get(), path));
}

// Each test writes fresh font sheets and loads a 9 by 12 font into slot 0 and an 18 by 24 font
// into slot 1.
class Text : public testing::Test {
 protected:
  TempDir dir;
  SurfacePtr scr;
  void SetUp() override {
    ASSERT_NE(screen(), nullptr);
    writeFontPng(dir / "small.png", 9, 12);
    writeFontPng(dir / "large.png", 18, 24);
    loadFont(dir / "small.png", 0, 9, 12);
    loadFont(dir / "large.png", 1, 18, 24);
    scr = makeSurface(320, 240);
    clear(scr.get());
  }
  // Glyph cells are fully coloured and the screen starts cleared, so this count equals glyphs
  // drawn times glyph width times glyph height.
  int drawnPixels() {
    int n = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) n += at(scr.get(), x, y) != 0;
    return n;
  }
};
}  // namespace

// 'A' covers x 10..18 and y 20..31; 'B' starts at the next cell, x 19; the newline returns to x 10
// and moves down one glyph height, to y 32.
TEST_F(Text, PenMovesWithNewline) {
  txtWrite(scr.get(), 0, "AB\nZ", 10, 20);
  EXPECT_EQ(at(scr.get(), 10, 20), glyphColor('A'));
  EXPECT_EQ(at(scr.get(), 18, 31), glyphColor('A'));
  EXPECT_EQ(at(scr.get(), 19, 20), glyphColor('B'));
  EXPECT_EQ(at(scr.get(), 10, 32), glyphColor('Z'));
  EXPECT_EQ(at(scr.get(), 19, 32), 0);  // no advance after the newline
  EXPECT_EQ(drawnPixels(), 3 * 9 * 12);
}

TEST_F(Text, BytesWithoutGlyphOnlyAdvance) {
  // None of these bytes has a glyph, yet each still advances the pen by one width: 'B' lands at 10
  // + 2 * 9 = 28.
  for (const std::string gap : {" ", "{", "\t", "\x80", "\xff", "\x01"}) {
    clear(scr.get());
    txtWrite(scr.get(), 0, "A" + gap + "B", 10, 20);
    EXPECT_EQ(at(scr.get(), 10, 20), glyphColor('A')) << int(gap[0]);
    EXPECT_EQ(at(scr.get(), 28, 20), glyphColor('B')) << int(gap[0]);
    EXPECT_EQ(drawnPixels(), 2 * 9 * 12) << int(gap[0]);
  }
  clear(scr.get());
  txtWrite(scr.get(), 0, "z!", 0, 0);  // the two ends of the glyph range
  EXPECT_EQ(at(scr.get(), 0, 0), glyphColor('z'));
  EXPECT_EQ(at(scr.get(), 9, 0), glyphColor('!'));
}

// "ABC" in slot 1 is 3 * 18 = 54 wide, so it starts at 160 - 27 = 133, and 'C' starts two glyphs
// later, at 133 + 36.
TEST_F(Text, CentringUsesTheWholeLength) {
  txtWriteCenter(scr.get(), 1, "ABC", 160, 100);
  EXPECT_EQ(at(scr.get(), 133, 100), glyphColor('A'));
  EXPECT_EQ(at(scr.get(), 132, 100), 0);
  EXPECT_EQ(at(scr.get(), 133 + 36, 100), glyphColor('C'));
  // Odd widths truncate toward zero: 1 glyph of 9 starts 4 to the left.
  clear(scr.get());
  txtWriteCenter(scr.get(), 0, "Q", 50, 0);
  EXPECT_EQ(at(scr.get(), 46, 0), glyphColor('Q'));
  EXPECT_EQ(at(scr.get(), 45, 0), 0);
  // getCharSize returns the width and height that a slot was loaded with.
  EXPECT_EQ(getCharSize(1)[0], 18);
  EXPECT_EQ(getCharSize(1)[1], 24);
}

TEST_F(Text, WaveOfEmptyTextDrawsNothing) {
  float rot = 1.0f;
  txtWave(scr.get(), 0, "", 160, 100, &rot);
  EXPECT_EQ(drawnPixels(), 0);
}

// Four glyphs of 9 span 36 pixels centred on 160, so glyph i starts at column 142 + 9i; its top
// may move up to 6 rows away from y 100.
TEST_F(Text, WaveKeepsGlyphsInColumnsWithinSixPixels) {
  float rot = 0.3f;
  txtWave(scr.get(), 0, "AAAA", 160, 100, &rot);
  EXPECT_EQ(drawnPixels(), 4 * 9 * 12);
  for (int i = 0; i < 4; ++i) {
    int col = 160 - 18 + i * 9, top = -1;
    for (int y = 0; y < 240 && top < 0; ++y)
      if (at(scr.get(), col, y) != 0) top = y;
    EXPECT_GE(top, 94);
    EXPECT_LE(top, 106);
  }
}

// A failed load prints one line naming the file, and the slot then draws nothing, for both plain
// and centred text.
TEST_F(Text, MissingFontIsReportedAndDrawsNothing) {
  testing::internal::CaptureStdout();
  loadFont(dir / "none0.png", 2, 9, 12);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "fontLoad(); Can't load '" + (dir / "none0.png") + "'\n");
  txtWrite(scr.get(), 2, "Hello", 0, 0);
  txtWriteCenter(scr.get(), 2, "Hello", 160, 0);
  EXPECT_EQ(drawnPixels(), 0);
}

// The game character set is read from the default pack's chars folder as <name>0 and <name>1; slot
// 3 then holds the 18 by 24 sheet, so pixel (17, 23) is the last pixel of 'A'.
TEST_F(Text, GameFontsComeFromThePackAndAreFreed) {
  dir.mkdirs("packs/000_tavrick/themes/chars");
  writeFontPng(dir / "packs/000_tavrick/themes/chars/game0.png", 9, 12);
  writeFontPng(dir / "packs/000_tavrick/themes/chars/game1.png", 18, 24);
  {
    // The pack path is relative, so the load runs inside dir, and the working directory is
    // restored when the block ends.
    ChangeDir cd(dir.path);
    txtLoadGameCharSet("game");
  }
  txtWrite(scr.get(), 3, "A", 0, 0);
  EXPECT_EQ(at(scr.get(), 17, 23), glyphColor('A'));
  txtFreeGameCharSet();
  txtFreeGameCharSet();  // harmless on empty slots
  clear(scr.get());
  txtWrite(scr.get(), 2, "A", 0, 0);
  txtWrite(scr.get(), 3, "A", 0, 0);
  EXPECT_EQ(drawnPixels(), 0);
}

// The box covers only drawn glyphs: "  Ab  " starts 2 * 9 to the right, at 28; "A\nlonger" is 6 *
// 9 = 54 wide and two lines (24) high; "\nA" starts one line down, at 32.
TEST_F(Text, MeasureCoversTheGlyphsOfEveryLineAndNotTheBlanksAround) {
  struct Case {
    const char* text;
    int x, y, w, h;
  } cases[] = {
      {"Abc", 10, 20, 27, 12},
      {"  Ab  ", 28, 20, 18, 12},   // blanks at the ends take no room
      {"A\nlonger", 10, 20, 54, 24},
      {"\nA", 10, 32, 9, 12},       // a first line with nothing to draw
      {"   ", 10, 20, 0, 0},        // nothing drawn: no box
      {"", 10, 20, 0, 0},
  };
  for (const Case& c : cases) {
    const txtBox b = txtMeasure(0, c.text, 10, 20);
    EXPECT_EQ(b.w, c.w) << c.text;
    EXPECT_EQ(b.h, c.h) << c.text;
    // An empty box's position is left unchecked.
    if (c.w > 0) {
      EXPECT_EQ(b.x, c.x) << c.text;
      EXPECT_EQ(b.y, c.y) << c.text;
    }
  }
}

// Text wraps at spaces within the given width, and only two lines are kept; when more remains, the
// second line is cut and ends in "..", as with "erylongw.." at width 10.
TEST(TextBand, LinesBreakAtSpacesAndCutAfterTwo) {
  struct Case {
    const char* text;
    size_t chars;
    std::vector<std::string> lines;
  } cases[] = {
      {"Sound is off", 23, {"Sound is off"}},
      {"Scores not saved: disk full", 23, {"Scores not saved: disk", "full"}},
      {"Restart Level? Press A again", 23, {"Restart Level? Press A", "again"}},
      {"Averyveryverylongwordwithoutbreaks", 10, {"Averyveryv", "erylongw.."}},
      {"one two three four five six seven", 9, {"one two", "three.."}},
  };
  for (const Case& c : cases) EXPECT_EQ(txtBandLines(c.text, c.chars), c.lines) << c.text;
}
