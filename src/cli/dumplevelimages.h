// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of levels drawn by the game's own board renderer and written as
// uncompressed TGA files: one level file to one picture, or every level of a
// pack to a picture beside its level file ("<level file>.tga"). Used by the
// command line's tool modes only, with the screen already open.

#include <SDL.h>

#include <string>

// Writes a 16-bit surface as a 24-bit top-down TGA. 1 on success; 0 when
// the surface is not 16-bit or the file cannot be written (nothing is then
// left at fileName).
int tgaSave(SDL_Surface* screen, const std::string& fileName);

// Draws the level in lvlfile on screen and saves it as outimg. 1 on success.
int thumblevelimage(SDL_Surface* screen, const std::string& lvlfile, const std::string& outimg);

// Draws and saves every level of the pack "packs/<packName>"; with
// dumpStartImage set, a level that has a start picture is saved as that
// picture. Stops at the first level that cannot be shown; 1 when every
// level was written.
int dumplevelimages(SDL_Surface* screen, const std::string& packName, int dumpStartImage);
