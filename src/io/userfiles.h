// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Where the game writes. Run from a source tree (the data in the working
// directory): settings in the working directory, user levels in
// editorlevels/ and high scores in highscores/ below it. Installed: settings
// in $XDG_CONFIG_HOME/tavrick, the rest (and the player's own packs) in
// $XDG_DATA_HOME/tavrick. Creates whichever of them is missing (owner-only),
// once at start-up.
void initUserPaths();
// The installed game's directories. False, with err saying why, when there
// is no home directory to put them in.
bool initUserPathsXdg(std::string& err);
std::string getConfigDir();
std::string getHighscoreDir();
std::string getUserLevelDir();
// The installed game's: where the player's files other than the settings
// go, and the player's own packs below it. In a source-tree run the first is
// the working directory and there is no pack directory of the player's ("").
std::string getUserDataDir();
std::string getUserPackDir();
