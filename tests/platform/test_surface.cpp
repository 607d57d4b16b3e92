// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own pixels: blits, fills and conversions must give exactly what
// SDL's software blitter gave, so that no picture changes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/picture.h"
#include "platform/surface.h"
#include "support/gfx_fixture.h"

namespace {

using SdlPtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SdlPtr sdl565(int w, int h) {
  return SdlPtr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0), SDL_FreeSurface);
}

// A picture and SDL's copy of it with the same pixels: a pattern that never
// repeats along a row, with some cyan in it.
struct Twin {
  SurfacePtr own;
  SdlPtr sdl{nullptr, SDL_FreeSurface};
  Twin(int w, int h, uint16_t seed, bool keyed) : own(makeSurface(w, h)), sdl(sdl565(w, h)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint16_t v = static_cast<uint16_t>(seed + x * 97 + y * 1031);
        if ((x + y) % 5 == 0) v = COLOR_KEY;
        own->row(y)[x] = v;
        std::memcpy(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch + x * 2, &v, 2);
      }
    setColorKey(own.get(), keyed);
    if (keyed) SDL_SetColorKey(sdl.get(), SDL_SRCCOLORKEY, COLOR_KEY);
  }
  bool same() const {
    for (int y = 0; y < own->h; ++y)
      if (std::memcmp(own->row(y), static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch, own->w * 2) != 0)
        return false;
    return true;
  }
};

}  // namespace

TEST(Surface, BlitsClipAndKeyAsSdlDid) {
  ASSERT_NE(gfxtest::screen(), nullptr);
  struct Case {
    bool srcRect;
    SDL_Rect src;
    bool dstRect;
    SDL_Rect dst;
  } cases[] = {
      {false, {}, false, {}},                             // all of it at (0, 0)
      {false, {}, true, {7, 5, 0, 0}},                    // inside
      {false, {}, true, {-9, -4, 0, 0}},                  // off the top left
      {false, {}, true, {30, 20, 0, 0}},                  // off the bottom right
      {false, {}, true, {-100, 3, 0, 0}},                 // wholly outside
      {true, {3, 2, 6, 4}, true, {10, 10, 0, 0}},         // a part
      {true, {-3, -2, 8, 6}, true, {10, 10, 0, 0}},       // a part hanging off the picture
      {true, {12, 8, 20, 20}, true, {-2, 30, 0, 0}},      // past the picture and the target
      {true, {0, 0, 0, 5}, true, {1, 1, 0, 0}},           // empty
      {true, {20, 0, 4, 4}, true, {1, 1, 0, 0}},          // beside the picture
  };
  for (bool keyed : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << keyed << " src " << c.src.x << "," << c.src.y << " dst "
                                      << c.dst.x << "," << c.dst.y);
      Twin from(16, 12, 0x1234, keyed), to(40, 36, 0x0F0F, false);
      SDL_Rect s1 = c.src, s2 = c.src, d1 = c.dst, d2 = c.dst;
      EXPECT_EQ(blitSurface(from.own.get(), c.srcRect ? &s1 : nullptr, to.own.get(), c.dstRect ? &d1 : nullptr), 0);
      SDL_BlitSurface(from.sdl.get(), c.srcRect ? &s2 : nullptr, to.sdl.get(), c.dstRect ? &d2 : nullptr);
      EXPECT_TRUE(to.same());
      if (c.dstRect && d2.w > 0) {
        EXPECT_EQ(d1.x, d2.x);
        EXPECT_EQ(d1.y, d2.y);
      }
      EXPECT_EQ(d1.w, d2.w);
      EXPECT_EQ(d1.h, d2.h);
    }
  EXPECT_EQ(blitSurface(nullptr, nullptr, gfxtest::screen(), nullptr), -1);
}

TEST(Surface, FillsClipToThePicture) {
  const SDL_Rect rects[] = {{2, 3, 5, 4}, {-4, -4, 8, 8}, {30, 30, 50, 50}, {-10, 5, 100, 2}, {50, 50, 4, 4}};
  for (const SDL_Rect& r : rects) {
    Twin t(33, 35, 0x2222, false);
    SDL_Rect r1 = r, r2 = r;
    EXPECT_EQ(fillRect(t.own.get(), &r1, 0xBEEF), 0);
    SDL_FillRect(t.sdl.get(), &r2, 0xBEEF);
    EXPECT_TRUE(t.same()) << r.x << "," << r.y;
  }
  Twin t(5, 3, 1, false);
  fillRect(t.own.get(), nullptr, 0x1357);
  SDL_FillRect(t.sdl.get(), nullptr, 0x1357);
  EXPECT_TRUE(t.same());
  EXPECT_EQ(fillRect(nullptr, nullptr, 0), -1);
}

// Screenshots and every tool that reads a frame back see the colours SDL
// reported for each 16-bit value.
TEST(Surface, ColoursMapBothWaysAsSdlDoes) {
  SdlPtr ref = sdl565(1, 1);
  for (uint32_t v = 0; v < 0x10000; ++v) {
    uint8_t r, g, b, sr, sg, sb;
    unmapRGB(static_cast<uint16_t>(v), r, g, b);
    SDL_GetRGB(v, ref->format, &sr, &sg, &sb);
    ASSERT_TRUE(r == sr && g == sg && b == sb) << std::hex << v;
  }
  for (int c = 0; c < 256; c += 3) {
    ASSERT_EQ(mapRGB(c, 255 - c, c / 2), SDL_MapRGB(ref->format, c, 255 - c, c / 2)) << c;
  }
}

// Decoded pictures come in 8-, 24- and 32-bit formats; each must turn into
// the 5-6-5 pixels SDL's own conversion made of it.
TEST(Surface, DecodedPicturesConvertAsTheDisplayFormatDid) {
  ASSERT_NE(gfxtest::screen(), nullptr);
  SdlPtr rgb24(SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 3, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0), SDL_FreeSurface);
  SdlPtr rgba(SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 3, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000),
              SDL_FreeSurface);
  SdlPtr indexed(SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 3, 8, 0, 0, 0, 0), SDL_FreeSurface);
  ASSERT_TRUE(rgb24 && rgba && indexed);
  SDL_Color pal[256];
  for (int i = 0; i < 256; ++i)
    pal[i] = SDL_Color{static_cast<Uint8>(i * 7), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 13), 0};
  SDL_SetColors(indexed.get(), pal, 0, 256);
  for (SDL_Surface* in : {rgb24.get(), rgba.get(), indexed.get()}) {
    for (int y = 0; y < in->h; ++y)
      for (int x = 0; x < in->w; ++x) {
        uint8_t* p = static_cast<uint8_t*>(in->pixels) + y * in->pitch + x * in->format->BytesPerPixel;
        for (int k = 0; k < in->format->BytesPerPixel; ++k) p[k] = static_cast<uint8_t>(x * 41 + y * 77 + k * 19);
      }
    SurfacePtr own = surfaceFromSdl(in);
    ASSERT_NE(own, nullptr);
    SdlPtr want(SDL_ConvertSurface(in, sdl565(1, 1)->format, SDL_SWSURFACE), SDL_FreeSurface);
    ASSERT_NE(want, nullptr);
    for (int y = 0; y < in->h; ++y)
      EXPECT_EQ(std::memcmp(own->row(y), static_cast<uint8_t*>(want->pixels) + y * want->pitch, in->w * 2), 0)
          << int(in->format->BitsPerPixel) << " bits, row " << y;
  }
  EXPECT_EQ(surfaceFromSdl(nullptr), nullptr);
}

// Only a picture with cyan in it is blitted with the key; an opaque one is
// a plain copy.
TEST(Surface, OnlyPicturesWithCyanGetTheColourKey) {
  gfxtest::TempDir dir;
  SurfacePtr opaque = makeSurface(6, 4);
  gfxtest::fill(opaque.get(), 0, 0, 6, 4, 0x8410);
  ASSERT_TRUE(gfxtest::savePng(opaque.get(), dir / "opaque.png"));
  gfxtest::put(opaque.get(), 5, 3, COLOR_KEY);
  ASSERT_TRUE(gfxtest::savePng(opaque.get(), dir / "onecyan.png"));
  SurfacePtr a = loadImg(dir / "opaque.png"), b = loadImg(dir / "onecyan.png");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->keyed);
  EXPECT_TRUE(b->keyed);
  EXPECT_FALSE(containsColorKey(a.get()));
  EXPECT_EQ(makeSurface(0, 4), nullptr);
  EXPECT_EQ(makeSurface(4, -1), nullptr);
}

// Pictures decoded ahead on the side are what loadImg gives, but only while
// their file is unchanged; a changed file is decoded afresh.
TEST(Surface, PrefetchedPicturesAreUsedOnlyWhileTheirFileIsUnchanged) {
  gfxtest::TempDir dir;
  SurfacePtr red = makeSurface(4, 4), blue = makeSurface(5, 3);
  gfxtest::fill(red.get(), 0, 0, 4, 4, 0xF800);
  gfxtest::fill(blue.get(), 0, 0, 5, 3, 0x001F);
  ASSERT_TRUE(gfxtest::savePng(red.get(), dir / "kept.png"));
  ASSERT_TRUE(gfxtest::savePng(red.get(), dir / "changed.png"));
  picturePrefetch({dir / "kept.png", dir / "changed.png", dir / "absent.png"});
  picturePrefetchWait();
  ASSERT_TRUE(gfxtest::savePng(blue.get(), dir / "changed.png"));
  // Unreadable now: only the picture decoded ahead can give it back (a
  // superuser reads it all the same).
  ASSERT_EQ(chmod((dir / "kept.png").c_str(), 0), 0);
  SurfacePtr kept = loadImg(dir / "kept.png");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->w, 4);
  EXPECT_EQ(gfxtest::at(kept.get(), 3, 3), 0xF800);
  SurfacePtr changed = loadImg(dir / "changed.png");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->w, 5);
  EXPECT_EQ(gfxtest::at(changed.get(), 4, 2), 0x001F);
  FileStatus st = FileStatus::Ok;
  EXPECT_EQ(loadImg(dir / "absent.png", PICTURE_LIMITS, &st), nullptr);
  EXPECT_EQ(st, FileStatus::Missing);
  if (geteuid() != 0) {
    EXPECT_EQ(loadImg(dir / "kept.png"), nullptr) << "taken once, then read from the file";
  }
  chmod((dir / "kept.png").c_str(), 0644);
}

// A screen that asks for the same pictures again after they were taken (the
// editor opened a second time on a level) gets them decoded ahead again;
// asked again with nothing taken, nothing is decoded twice.
TEST(Surface, PrefetchedPicturesTakenAreDecodedAgainWhenAskedAgain) {
  gfxtest::TempDir dir;
  SurfacePtr red = makeSurface(4, 4);
  gfxtest::fill(red.get(), 0, 0, 4, 4, 0xF800);
  ASSERT_TRUE(gfxtest::savePng(red.get(), dir / "a.png"));
  ASSERT_TRUE(gfxtest::savePng(red.get(), dir / "b.png"));
  const std::vector<std::string> files = {dir / "a.png", dir / "b.png"};
  const int decodes = pictureDecodes();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    picturePrefetch(files);
    picturePrefetch(files);
    picturePrefetchWait();
    const int taken = picturePrefetchTaken();
    ASSERT_NE(loadImg(dir / "a.png"), nullptr);
    EXPECT_EQ(picturePrefetchTaken(), taken + 1);
  }
  // b was decoded once and is still waiting to be taken.
  ASSERT_NE(loadImg(dir / "b.png"), nullptr);
  EXPECT_EQ(pictureDecodes(), decodes) << "every picture came from the prefetch";
}
