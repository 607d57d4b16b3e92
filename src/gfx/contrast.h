// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The high-contrast look of the bricks: each kind drawn in its theme's
// colour, flat, with its symbol large in black or white. It is made from
// whatever tile strip a theme has, so it works for every pack, a player's
// own included; the symbols are the game's own ("data/bricksymbols.png").

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/picture.h"

constexpr int CONTRAST_KINDS = 10;

// A strip of the ten kinds' high-contrast tiles (20x20 each, in a row) in the
// format of tiles, built from the first ten tiles of the theme's strip and
// the symbol picture. Null when either is missing or too small; the game
// then keeps the theme's own tiles.
SurfacePtr contrastMakeTiles(Surface* tiles, Surface* symbols);
// The symbol picture, loaded once and kept for the whole run; null (and
// said once) when it cannot be loaded.
Surface* contrastSymbols();
// The symbol picture's file while contrastSymbols has yet to load it, so
// that it can be decoded ahead with a theme's pictures.
std::optional<std::string> contrastSymbolsToLoad();
