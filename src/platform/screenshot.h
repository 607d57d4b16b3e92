// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

struct Surface;

// Saves a picture as an 8-bit RGB PNG.
// Returns 1 on success, 0 with a line on standard output otherwise.
int screenshotSave(Surface* surface, const std::string& path);
