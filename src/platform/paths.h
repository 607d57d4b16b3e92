// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Where the game's read-only data is, and where an installed game keeps the
// player's files.
//
// The rule: the place where the data is found decides. Data in the working
// directory (a source tree, or -C DIR) is a run like the handheld's: the
// player's files are written beside the data. Data found anywhere else (the
// directory named by TAVRICK_DATA_DIR, or ../share/tavrick beside the
// executable) is an installed game: the player's files go to the XDG
// directories, never to the working directory or the install prefix.

// The data directory as found by findDataDir.
struct dataLocation_t {
  std::string dir;            // "." in the working directory, else an absolute path
  bool inWorkingDir = false;  // true: the player's files go beside the data
};

// True when dir holds the game's data: data/ and the default pack.
bool isDataDir(const std::string& dir);

// Looks for the data in this order: envDir (TAVRICK_DATA_DIR) when it is not
// empty, the working directory, and relDir taken from the directory of the
// executable exePath (when exePath is known). An envDir without data is an
// error rather than a reason to look elsewhere: the player asked for it. On
// failure returns false and says in err where it looked.
bool findDataDir(const std::string& envDir, const std::string& exePath, const std::string& relDir,
                 dataLocation_t& out, std::string& err);

// findDataDir with this process's own TAVRICK_DATA_DIR, executable and the
// install layout's relative path from bin/ to the data.
bool locateGameData(dataLocation_t& out, std::string& err);

// The path of the running executable, empty when the system does not say.
std::string selfExePath();

// An XDG base directory: $var when it holds an absolute path (relative ones
// are ignored, as the XDG rules say), else $HOME/homeRel, else the home
// directory of the user's account + homeRel. Empty when there is no home.
std::string xdgBaseDir(const char* var, const std::string& homeRel);

// The player's music directory: XDG_MUSIC_DIR from user-dirs.dirs in
// $XDG_CONFIG_HOME (~/.config), else the home directory; "" without a home.
std::string xdgMusicDir();
// The directory a user-dirs.dirs text gives for key ("XDG_MUSIC_DIR"):
// "$HOME/..." or an absolute path in double quotes; "" when the text names
// none, names the home directory itself (which the XDG tools write for a
// disabled directory) or names it in any other form.
std::string xdgUserDirFromText(const std::string& text, const std::string& key, const std::string& home);

// p made absolute against the working directory (unchanged when it already is
// or when it is empty).
std::string absolutePath(const std::string& p);

// Creates dir and any missing parents, each with mode 0700 (owner only);
// existing directories are left as they are. True when dir is a directory
// afterwards.
bool makeDirs(const std::string& dir);
