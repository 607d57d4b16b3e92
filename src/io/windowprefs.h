// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window as the player left it, in desktop.ini (scale= and fullscreen=),
// beside the other keys that file holds.

struct windowPrefs_t {
  int scale = 0;  // 0: none remembered (or not a usable one)
  bool fullscreen = false;
};
windowPrefs_t windowPrefsLoad();
// Writes both keys, keeping every other line of the file.
bool windowPrefsSave(int scale, bool fullscreen);
