// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

// The command line. With no arguments the game runs exactly as on the
// handheld; the options are for desktop play, tools and tests.
struct cliShot_t {
  int frame = 0;      // save after this frame is drawn (frames count from 1)
  std::string file;   // PNG path
};

// The highest --campaign level: the points of a whole board cleared on it
// still fit the score.
constexpr int CLI_MAX_CAMPAIGN_LEVEL = 9999;

struct cliOptions_t {
  bool headless = false;
  bool fast = false;
  bool verbose = false;  // the step-by-step traces on standard output
  bool fullscreen = false;
  bool help = false;
  bool version = false;
  int frames = 0;      // 0: run until quit
  int scale = 0;       // 0: sdl12-compat's default window
  std::string dir;     // -C: run in this directory
  std::string replayFile;
  std::string recordFile;
  std::string soundLogFile;    // --sound-log: a line per effect started, to measure captured sound
  std::string playFile;
  // --campaign: play the --play file as this level of a campaign (at most
  // CLI_MAX_CAMPAIGN_LEVEL)
  int playCampaignLevel = -1;
  int playLives = 0;           // --lives: lives left in that campaign; 0: not given (3)
  std::vector<cliShot_t> shots;
  std::string editFile;        // --edit: open this level in the editor; the run ends when it is left
  std::string dumpPack;        // --dump-level-images: the pack directory below packs/
  bool dumpStartImages = false;  // --dump-start-images: a level's start picture instead of its board
  std::string thumbFile;       // --thumbnail: the level file to draw into "<file>.tga"
  std::string solveFile;       // --solve: print the shortest solution of this level and end
  int solveMaxPushes = 0;      // --max-pushes: with --solve, the longest line searched; 0: the default
  int solveMemoryMb = 0;       // --memory: with --solve, the search's memory; 0: the default
  int solveSeconds = 0;        // --seconds: with --solve, its time; 0: the default
  std::string outDir;          // --out: where --thumbnail and --dump-level-images write ("": the working directory)
  bool save = false;           // --save: a test run keeps the scores and settings it changes
};

// Parses argv. On a bad command line returns false and sets err to a one-line
// reason; the caller prints it with cliUsage() and exits with status 2.
bool cliParse(int argc, const char* const* argv, cliOptions_t& opt, std::string& err);
std::string cliUsage();
// Puts what the options ask of SDL into the environment, where SDL and
// sdl12-compat read it when they start: the dummy drivers for --headless;
// for a window, nearest-pixel scaling and SDL2's software renderer. A
// player's own SDL_ and SDL12COMPAT_ variables are left as they are.
void cliSetSdlEnvironment(const cliOptions_t& opt);
// The window's scale for sdl12-compat, read when the screen opens; returns
// the scale in force (the player's own SDL12COMPAT_WINDOW_SCALING wins).
int cliSetWindowScale(int scale);
// Makes the file paths of the options absolute against the working
// directory, so that they keep naming the same files when the game changes
// to its data directory (an installed game run from anywhere).
void cliResolvePaths(cliOptions_t& opt);
// True when an option asks for a scripted or tool run (these print a final
// line saying at which frame the run ended).
bool cliToolRun(const cliOptions_t& opt);
// True for the runs that must leave the player's saved files alone: --play,
// --replay, --fast and --frames, unless --save is given.
bool cliTestRun(const cliOptions_t& opt);
