// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build decodes pictures with stb_image, the desktop with
// SDL_image: both must give every shipped picture the same pixels, or the
// two would draw different games. Also the stars' random numbers, which the
// browser's C library would draw differently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/rand.h"
#include "platform/picture.h"
#include "platform/surface.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

SurfacePtr decodeWithStb(const std::string& bytes) {
  int w = 0, h = 0, n = 0;
  stbi_uc* rgb = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                       static_cast<int>(bytes.size()), &w, &h, &n, 3);
  if (!rgb) return nullptr;
  SurfacePtr s = surfaceFromRgb(w, h, rgb);
  stbi_image_free(rgb);
  return s;
}

TEST(PngDecoders, EveryShippedPictureDecodesAlikeWithBoth) {
  int pictures = 0;
  for (const char* root : {TAVRICK_SOURCE_DIR "/data", TAVRICK_SOURCE_DIR "/packs"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      std::string why;
      SurfacePtr sdl = decodePng(bytes.str(), why);
      SurfacePtr stb = decodeWithStb(bytes.str());
      const std::string name = entry.path().string();
      ASSERT_TRUE(sdl) << name << ": " << why;
      ASSERT_TRUE(stb) << name << ": " << stbi_failure_reason();
      ASSERT_EQ(sdl->w, stb->w) << name;
      ASSERT_EQ(sdl->h, stb->h) << name;
      for (int y = 0; y < sdl->h; ++y)
        for (int x = 0; x < sdl->w; ++x)
          ASSERT_EQ(sdl->row(y)[x], stb->row(y)[x]) << name << " at " << x << "," << y;
      ++pictures;
    }
  }
  EXPECT_GT(pictures, 100);
}

TEST(PngDecoders, BothRefuseWhatIsNotAPicture) {
  const std::string png = "\x89PNG\r\n\x1a\n";
  for (const std::string& bytes : {std::string(), png, png + std::string(40, '\0'), std::string("GIF89a")}) {
    std::string why;
    EXPECT_FALSE(decodePng(bytes, why)) << bytes.size();
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(decodeWithStb(bytes));
  }
}

#ifdef __GLIBC__
// The same numbers as the C library's rand() on the desktop, never seeded.
TEST(GfxRand, IsTheDesktopLibrarysSequence) {
  gfxRandReset();
  std::srand(1);
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(gfxRand(), std::rand()) << "number " << i;
  // And from the start again after a reset.
  gfxRandReset();
  std::srand(1);
  EXPECT_EQ(gfxRand(), std::rand());
}
#endif

}  // namespace
