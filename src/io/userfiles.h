#pragma once
#include <string>

// Where the game writes: settings in the working directory, user levels in
// editorlevels/ and high scores in highscores/ below it. Creates whichever of
// them is missing (owner-only), once at start-up.
void initUserPaths();
std::string getConfigDir();
std::string getHighscoreDir();
std::string getUserLevelDir();
