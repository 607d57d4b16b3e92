// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The screen is 16-bit 5-6-5; a saved picture must give back its colours.
TEST(Screenshot, SavesA565SurfaceWithItsColours) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 16, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(s, nullptr);
  Uint16* px = static_cast<Uint16*>(s->pixels);
  const int stride = s->pitch / 2;
  px[0] = 0xF800;               // red
  px[1] = 0x07E0;               // green
  px[2] = 0x001F;               // blue
  px[3] = 0xFFFF;               // white
  px[2 * stride + 3] = 0x0000;  // black, last pixel
  std::string dir = ::testing::TempDir() + "tavrick-shot-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string file = dir + "/s.png";
  ASSERT_EQ(screenshotSave(s, file), 1);
  SDL_FreeSurface(s);

  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr) << IMG_GetError();
  EXPECT_EQ(back->w, 4);
  EXPECT_EQ(back->h, 3);
  auto rgb = [&](int x, int y) {
    Uint8* p = static_cast<Uint8*>(back->pixels) + y * back->pitch + x * back->format->BytesPerPixel;
    Uint32 v = 0;
    std::memcpy(&v, p, back->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, back->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
  };
  EXPECT_EQ(rgb(0, 0), 0xFF0000);
  EXPECT_EQ(rgb(1, 0), 0x00FF00);
  EXPECT_EQ(rgb(2, 0), 0x0000FF);
  EXPECT_EQ(rgb(3, 0), 0xFFFFFF);
  EXPECT_EQ(rgb(3, 2), 0x000000);
  SDL_FreeSurface(back);

  // Nothing to save, or an unwritable path, is a failure, not a silent success.
  EXPECT_EQ(screenshotSave(nullptr, file), 0);
  SDL_Surface* t = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 16, 0xF800, 0x07E0, 0x001F, 0);
  EXPECT_EQ(screenshotSave(t, dir + "/no/such/dir.png"), 0);
  SDL_FreeSurface(t);
  std::system(("rm -rf '" + dir + "'").c_str());
}
