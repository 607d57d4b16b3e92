// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

struct SDL_Surface;

// Saves a surface (any pixel format SDL can read back) as an 8-bit RGB PNG.
// Returns 1 on success, 0 with a line on standard output otherwise.
int screenshotSave(SDL_Surface* surface, const std::string& path);
