// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/gfx_fixture.h"
#include "gfx/pixel.h"
#include "gfx/sprite.h"

#include <fstream>
#include <sstream>

using namespace gfxtest;

// Exactly one pixel may change, and only when 0 <= x < 320 and 0 <= y < 240. Each edge is tried
// one step outside.
TEST(Pixel, PlotPixelWritesOnlyInsideTheScreen) {
  SurfacePtr s = makeSurface(320, 240);
  struct Case { int x, y; bool written; } cases[] = {
      {319, 239, true}, {0, 0, true},    {320, 0, false}, {0, 240, false},
      {-1, 5, false},   {5, -1, false},  {320, 240, false}};
  for (const Case& c : cases) {
    clear(s.get());
    plotPixel(s.get(), c.x, c.y, 0x1234);
    int count = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) count += at(s.get(), x, y) != 0;
    EXPECT_EQ(count, c.written ? 1 : 0) << c.x << "," << c.y;
    if (c.written) {
      EXPECT_EQ(at(s.get(), c.x, c.y), 0x1234);
    }
  }
}

TEST(Pixel, SmallSurfaceIsNotWrittenPastItsEdge) {
  // 10x10: the screen bounds alone would let (15, 15) through.
  SurfacePtr s = makeSurface(10, 10);
  clear(s.get());
  plotPixel(s.get(), 15, 15, 0xFFFF);
  // Column 10 is one past the last column of this surface.
  plotPixel(s.get(), 10, 0, 0xFFFF);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(at(s.get(), x, y), 0);
}

TEST(Pixel, RowsFollowThePitch) {
  // An odd width gives rows longer than width * 2 bytes.
  SurfacePtr s = makeSurface(3, 3);
  ASSERT_GT(s->pitch, 6);
  clear(s.get());
  // If rows were taken as width * 2 bytes instead of the pitch, these reads and writes would land
  // on the wrong pixels.
  fill(s.get(), 1, 2, 1, 1, 0xABCD);
  EXPECT_EQ(freadPixel(s.get(), 1, 2), 0xABCD);
  plotPixelu(s.get(), 2, 1, 0x4321);
  EXPECT_EQ(at(s.get(), 2, 1), 0x4321);
  EXPECT_EQ(freadPixel(s.get(), 0, 2), 0);
}

// The pixels are RGB565, and each field is shifted up to 8 bits. Red 31 gives 31 << 3 = 248, green
// 63 gives 63 << 2 = 252, and 0x0821 holds 1 in each field, which gives 8, 4 and 8.
TEST(Pixel, ReadPixelSplitsChannels) {
  SurfacePtr s = makeSurface(4, 1);
  put(s.get(), 0, 0, 0xFFFF);
  put(s.get(), 1, 0, 0xF800);
  put(s.get(), 2, 0, 0x07E0);
  put(s.get(), 3, 0, 0x0821);  // the lowest step of each field
  struct Case { int x, r, g, b; } cases[] = {
      {0, 248, 252, 248}, {1, 248, 0, 0}, {2, 0, 252, 0}, {3, 8, 4, 8}};
  for (const Case& c : cases) {
    int r = -1, g = -1, b = -1;
    readPixel(s.get(), c.x, 0, &r, &g, &b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
}

// 0x07FF is red 0, green 63, blue 31. Changing one field by a single step, or setting a red bit,
// makes it no longer the key, so only an exact match counts.
TEST(Pixel, ColorKeyIsCyanOnly) {
  const SDL_PixelFormat* f = screen()->format;
  EXPECT_TRUE(isColorKey(f, 0x07FF));
  for (uint16_t other : {0x07FE, 0x07DF, 0x0FFF, 0x0000, 0xFFFF}) EXPECT_FALSE(isColorKey(f, other)) << other;
}

// Cutting from no picture gives no sprite. Drawing a null sprite, through either overload, writes
// nothing and prints nothing.
TEST(Sprite, NullImageGivesNullSpriteSilently) {
  testing::internal::CaptureStdout();
  SpritePtr spr = cutSprite(nullptr, 0, 0, 10, 10);
  SurfacePtr s = makeSurface(20, 20);
  clear(s.get());
  drawSprite(s.get(), spr, 0, 0);
  drawSprite(s.get(), static_cast<const spriteType*>(nullptr), 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(spr, nullptr);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(at(s.get(), x, y), 0);
}

// One picture has two coloured pixels on cyan, and the other is cyan only. After loading, the
// picture is 16 bits per pixel. When drawn, its cyan pixels leave the 0x1111 background untouched,
// and an all-cyan sprite changes nothing.
TEST(Sprite, LoadedPictureIsKeyedOnCyan) {
  TempDir dir;
  SurfacePtr src = makeSurface(4, 2);
  fill(src.get(), 0, 0, 4, 2, CYAN);
  put(src.get(), 1, 0, 0xF800);
  put(src.get(), 2, 1, 0x001F);
  ASSERT_TRUE(savePng(src.get(), dir / "pic.png"));
  SurfacePtr all = makeSurface(3, 3);
  fill(all.get(), 0, 0, 3, 3, CYAN);
  ASSERT_TRUE(savePng(all.get(), dir / "cyan.png"));

  ASSERT_NE(screen(), nullptr);
  SurfacePtr img = loadImg(dir / "pic.png");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->format->BitsPerPixel, 16);
  EXPECT_EQ(img->w, 4);
  SpritePtr spr = cutSprite(img.get(), 0, 0, 4, 2);
  SurfacePtr scr = makeSurface(320, 240);
  fill(scr.get(), 0, 0, 320, 240, 0x1111);
  drawSprite(scr.get(), spr, 50, 60);
  EXPECT_EQ(at(scr.get(), 51, 60), 0xF800);
  EXPECT_EQ(at(scr.get(), 52, 61), 0x001F);
  for (auto [x, y] : {std::pair{50, 60}, {52, 60}, {53, 60}, {50, 61}, {53, 61}})
    EXPECT_EQ(at(scr.get(), x, y), 0x1111) << x << "," << y;

  SurfacePtr cyan = loadImg(dir / "cyan.png");
  ASSERT_NE(cyan, nullptr);
  SpritePtr cspr = cutSprite(cyan.get(), 0, 0, 3, 3);
  drawSprite(scr.get(), cspr, 0, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(scr.get(), x, y), 0x1111);
}

TEST(Sprite, MissingFileLoadsNothingSilently) {
  ASSERT_NE(screen(), nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(loadImg("/nonexistent/none.png"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The clip keeps the width asked for, 8. Only picture columns 6 to 9 exist, so only screen columns
// 100 to 103 are drawn.
TEST(Sprite, RectanglePastTheEdgeDrawsOnlyTheInside) {
  SurfacePtr img = makeSurface(10, 10);
  fill(img.get(), 0, 0, 10, 10, 0xF800);
  SpritePtr spr = cutSprite(img.get(), 6, 0, 8, 10);  // 4 columns lie outside
  ASSERT_NE(spr, nullptr);
  EXPECT_EQ(spr->clip.w, 8);
  SurfacePtr scr = makeSurface(320, 240);
  clear(scr.get());
  drawSprite(scr.get(), spr, 100, 100);
  for (int x = 100; x < 108; ++x) EXPECT_EQ(at(scr.get(), x, 105), x < 104 ? 0xF800 : 0) << x;
}

// A picture is refused before it is decoded when its header promises more
// than its use needs, and one that cannot be decoded is named as such, not
// taken for a missing file.
TEST(Sprite, PicturesAreRefusedByTheirHeaderBeforeDecoding) {
  ASSERT_NE(screen(), nullptr);
  TempDir dir;
  SurfacePtr pic = makeSurface(40, 20);
  fill(pic.get(), 0, 0, 40, 20, 0xF800);
  ASSERT_TRUE(savePng(pic.get(), dir / "ok.png"));
  std::string ok;
  {
    std::ifstream in(dir / "ok.png", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    ok = ss.str();
  }
  // The signature and the header chunk of a 16000 x 16000 picture, nothing after.
  const std::string bombHeader("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x02\0\0\0", 29);
  // Returns the path as well as writing the file, so it can be used inside the case table.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  // A BMP saved under a .png name is refused as not PNG. What counts is the content, not the name.
  ASSERT_TRUE(SDL_SaveBMP(pic.get(), (dir / "bitmap.png").c_str()) == 0);
  // The figures in the refusal messages show these are the largest width, the largest height and
  // the largest file size in bytes.
  const pictureLimits_t small{32, 32, 1 << 20};
  struct Case {
    std::string file;
    pictureLimits_t limits;
    FileStatus status;
    std::string why;  // the end of the message when refused
  } cases[] = {
      {dir / "ok.png", PICTURE_LIMITS, FileStatus::Ok, ""},
      {dir / "absent.png", PICTURE_LIMITS, FileStatus::Missing, ""},
      {write("bomb.png", bombHeader), PICTURE_LIMITS,
       FileStatus::Refused, "it is a picture of 16000x16000 pixels, larger than the 4096x4096 a picture here may be"},
      {dir / "ok.png", small, FileStatus::Refused,
       "it is a picture of 40x20 pixels, larger than the 32x32 a picture here may be"},
      {dir / "ok.png", {64, 64, 20}, FileStatus::Refused, "more than the 20 bytes a file of its kind may have"},
      {write("half.png", ok.substr(0, ok.size() / 2)), PICTURE_LIMITS, FileStatus::Refused,
       "it cannot be read as a picture"},
      {write("empty.png", ""), PICTURE_LIMITS, FileStatus::Refused, "it is empty"},
      {dir / "bitmap.png", PICTURE_LIMITS, FileStatus::Refused, "it is not a PNG picture"},
  };
  // A missing file gives Missing and prints nothing. A refused file gives a null picture and a
  // warning that names the file and then gives the reason, so a truncated or empty file is
  // reported, not mistaken for a missing one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.why);
    FileStatus st = FileStatus::Ok;
    testing::internal::CaptureStdout();
    SurfacePtr img = loadImg(c.file, c.limits, &st);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(img != nullptr, c.status == FileStatus::Ok);
    if (c.status == FileStatus::Refused) {
      EXPECT_EQ(out.rfind("   Warning: '" + c.file + "' skipped: it ", 0), 0u) << out;
      EXPECT_NE(out.find(c.why), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "");
    }
  }
}
