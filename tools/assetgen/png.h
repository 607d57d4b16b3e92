// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "canvas.h"

namespace ag {

enum class Png {
  Opaque,       // every pixel shown; alpha composited over black
  Keyed,        // pixels under half coverage become the transparent cyan
  OpaqueDither, // like Opaque, with ordered dithering for smooth gradients
  Rgba,         // 8-bit RGBA, not quantised: the desktop's icons, not the game's
};

// Quantises to the 5-6-5 screen format (so what we see is what the game
// shows) and writes an 8-bit RGB PNG without time stamps (Png::Rgba keeps
// full colour and alpha instead). Creates the directories on the way.
void writePng(const std::string& path, const Image& img, Png mode);
// The same quantisation, in memory, for pictures built from other pictures.
Image quantise(const Image& img, Png mode);

}  // namespace ag
