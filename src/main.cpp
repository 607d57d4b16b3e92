// SPDX-License-Identifier: GPL-3.0-or-later
// Tavrick's entry point: the command line, start-up in its fixed order and
// the paced main loop. Everything else lives in the modules.
#include "cli/cli.h"
#include "platform/trace.h"
#include "ui/credits.h"
#include "cli/dumplevelimages.h"
#include "ui/game.h"
#include "cli/playtool.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "ui/leveleditor.h"
#include "io/levels_list.h"
#include "ui/menu.h"
#include "io/pack.h"
#include "io/padlayout.h"
#include "io/keylayout.h"
#include "gfx/draw.h"
#include "gfx/particle.h"
#include "gfx/pixel.h"
#include "io/player.h"
#include "cli/record.h"
#include "cli/solvetool.h"
#include "cli/replay.h"
#include "platform/display.h"
#include "platform/mainloop.h"
#include "platform/safefile.h"
#include "platform/screenshot.h"
#include "platform/storage.h"
#include "io/settings.h"
#include "audio/sound.h"
#include "gfx/stars.h"
#include "platform/states.h"
#include "io/stats.h"
#include "gfx/text.h"
#include "platform/ticks.h"
#include "gfx/fps.h"
#include "io/userfiles.h"
#include "io/windowprefs.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int EXIT_USAGE = 2;

// A short notice (where a screenshot went) over the bottom of the frame.
void drawNotice(Surface* screen) {
  std::string text = displayNotice();
  if (text.empty()) return;
  SDL_Rect bar{0, 212, 320, 28};
  fillRect(screen, &bar, 0);
  txtWrite(screen, 0, text, 4, 214);
}

void rememberWindow(int scale, bool fullscreen) { windowPrefsSave(scale, fullscreen); }

// Whether the game shows a real window (not headless, not SDL's dummy
// video driver).
bool onDesktop(const cliOptions_t& opt) {
  char driver[32] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  return !opt.headless && std::string(driver) != "dummy";
}

// Whether the game may end without taking SDL down piece by piece. A player's
// game has written everything it keeps as it happened (settings, progress,
// records, the window's size), so closing the sound device (SDL sleeps two
// buffers for it to drain), the window and the X connection one by one only
// keeps the player waiting: the system frees all of it at once. Full screen
// takes the long way, so that SDL hands the desktop back as it was; so do
// tool and test runs, whose logs are written at exit, and sanitizer builds,
// whose leak check runs there.
bool quickExitAllowed(const cliOptions_t& opt) {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#endif
#endif
  return onDesktop(opt) && !cliToolRun(opt) && opt.soundLogFile.empty() && !displayFullscreen();
}

// On a desktop the window opens at the scale the player left it at, or at
// the largest that fits; headless and dummy-driver runs stay 1x and neither
// read nor write desktop.ini, tool runs only read it. Returns whether the
// screen opens in full screen.
bool chooseWindow(const cliOptions_t& opt) {
  const bool desktop = onDesktop(opt);
  bool fullscreen = opt.fullscreen;
  int scale = opt.scale;
  const SDL_VideoInfo* vi = desktop ? SDL_GetVideoInfo() : nullptr;
  const int fit = vi && vi->current_w > 0 ? displayFitScale(vi->current_w, vi->current_h) : 1;
  displaySetMaxScale(fit);
  if (desktop && scale == 0) {
    const windowPrefs_t prefs = windowPrefsLoad();
    // A remembered scale too big for this desktop shrinks to what fits.
    scale = prefs.scale > 0 && prefs.scale <= fit ? prefs.scale : fit;
    fullscreen = fullscreen || prefs.fullscreen;
  }
  if (scale > 0) scale = cliSetWindowScale(scale);
  displayInit(getUserDataDir() + "/screenshots", scale > 0 ? scale : 1, fullscreen,
              desktop && !cliToolRun(opt) ? rememberWindow : nullptr);
  return fullscreen;
}

// Everything one pass of the main loop needs from start-up and keeps for
// the next pass.
struct mainLoop_t {
  const cliOptions_t* opt = nullptr;
  Surface* screen = nullptr;
  int state = STATEMENU;
  int frame = 0;
  bool replaying = false;
  bool playTool = false;
  bool editTool = false;
  bool levelEnded = false;
  bool editorLeft = false;
  bool shotFailed = false;
};

void takeShots(mainLoop_t& m) {
  for (const cliShot_t& shot : m.opt->shots)
    if (shot.frame == m.frame && !screenshotSave(m.screen, shot.file)) m.shotFailed = true;
}

// One frame of the game: input, the state's screen, sound, notices, the
// wait and the flip. False once the run is over.
bool mainFrame(void* arg) {
  mainLoop_t& m = *static_cast<mainLoop_t*>(arg);
  const cliOptions_t& opt = *m.opt;
  Surface* screen = m.screen;
  ++m.frame;
  uint32_t lastTick = ticksNow();
  frameStart();
  replayPushFrame(m.frame);
  recordSetFrame(m.frame);
  // Losing the window's focus pauses a level being played, as Help1 does;
  // a replay plays on whatever the window does.
  inputSetPauseOnFocusLoss(!m.replaying && m.state == STATEPLAY && gameState() == GAMESTATEPLAY);
  if (runControls()) {
    // Closing the window ends the game at once: the rest of the frame, its
    // wait and its flip would only keep the player waiting. A screenshot
    // asked for at this frame shows the frame on screen.
    m.state = STATEQUIT;
    takeShots(m);
    return false;
  }
  switch (m.state) {
    case STATEPLAY:
      m.state = runGame(screen);
      m.levelEnded = m.playTool && playToolLevelEnded(m.state);
      break;
    case STATEMENU: m.state = runMenu(screen); break;
    case STATEEDIT:
      m.state = runEditor(screen);
      m.editorLeft = m.editTool && m.state != STATEEDIT;
      break;
    default: break;
  }
  soundRun(screen, m.state, menuMusicHold());
  displayTakeScreenshot(screen);
  // In a level the notice keeps to the board: the side panel's clock and
  // score stay in sight.
  if (m.state == STATEPLAY)
    txtDrawNotice(screen, getTicks(), BOARD_LEFT, SCREEN_W - BOARD_LEFT);
  else
    txtDrawNotice(screen, getTicks());
  if (setting()->showFps) drawFPS(screen);
  drawNotice(screen);
  takeShots(m);
  ticksWaitFrame(lastTick);
  displayPresent(screen);
  if (opt.frames > 0 && m.frame >= opt.frames) return false;
  if (m.levelEnded || m.editorLeft) return false;
  return m.state != STATEQUIT;
}

// After the last frame: the recording closed, screenshots that were never
// taken reported, and the run's exit status.
int mainEnd(void* arg) {
  mainLoop_t& m = *static_cast<mainLoop_t*>(arg);
  const cliOptions_t& opt = *m.opt;
  recordStop();
  // A screenshot asked for but never taken must not pass for a good run.
  for (const cliShot_t& shot : opt.shots)
    if (shot.frame > m.frame) {
      std::printf("No screenshot %s: the run ended at frame %d, before frame %d.\n",
                  shot.file.c_str(), m.frame, shot.frame);
      m.shotFailed = true;
    }
  if (cliToolRun(opt)) std::printf("Ended at frame %d.\n", m.frame);
  if (m.playTool) return playToolFinish(m.levelEnded);
  return m.shotFailed ? 1 : 0;
}

int usageError(const std::string& why) {
  std::fprintf(stderr, "tavrick: %s\n%s", why.c_str(), cliUsage().c_str());
  return EXIT_USAGE;
}
}  // namespace

int main(int argc, char** argv) {
  // Kept past main: in a browser the frames run after main has returned.
  static cliOptions_t opt;
  std::string err;
  if (!cliParse(argc, argv, opt, err)) return usageError(err);
  if (opt.verbose) traceSetOn(true);
  if (opt.help) {
    std::printf("Tavrick %s, a falling-brick puzzle game.\n\n%s", TAVRICK_VERSION,
                cliUsage().c_str());
    return 0;
  }
  if (opt.version) {
    std::printf("Tavrick %s\n", TAVRICK_VERSION);
    return 0;
  }
  if (!opt.dir.empty() && chdir(opt.dir.c_str()) != 0)
    return usageError("cannot run in " + opt.dir + ": " + std::strerror(errno));
  // The search needs nothing of SDL: no window, no sound, no game clock.
  if (!opt.solveFile.empty()) return solveTool(opt.solveFile, opt.solveMaxPushes, opt.solveMemoryMb, opt.solveSeconds);
  // Data found in the working directory: the player's files go there too.
  // Found anywhere else: an installed game, which runs in its data directory
  // and keeps the player's files in the XDG directories.
  dataLocation_t data;
  if (!locateGameData(data, err)) {
    std::printf("tavrick: %s\n", err.c_str());
    return -1;
  }
  // Level pictures go to the working directory unless --out says where.
  if (opt.outDir.empty()) opt.outDir = ".";
  if (!data.inWorkingDir) {
    cliResolvePaths(opt);
    if (chdir(data.dir.c_str()) != 0) {
      std::printf("tavrick: cannot use the game data in %s: %s\n", data.dir.c_str(), std::strerror(errno));
      return -1;
    }
  }

  std::vector<replayEvent_t> script;
  if (!opt.replayFile.empty() && !replayLoad(opt.replayFile, script, err)) {
    std::fprintf(stderr, "tavrick: %s\n", err.c_str());
    return EXIT_USAGE;
  }
  if (!opt.recordFile.empty() && !recordStart(opt.recordFile, err)) {
    std::fprintf(stderr, "tavrick: %s\n", err.c_str());
    return EXIT_USAGE;
  }
  cliSetSdlEnvironment(opt);
  if (opt.fast)
    ticksSetMode(CLOCK_FAST);
  else if (!opt.replayFile.empty() || !opt.recordFile.empty())
    ticksSetMode(CLOCK_FIXED);
  replaySet(std::move(script));

  std::printf("Tavrick %s\n", TAVRICK_VERSION);

  if (data.inWorkingDir) {
    initUserPaths();
  } else if (!initUserPathsXdg(err)) {
    std::printf("tavrick: %s\n", err.c_str());
    return -1;
  }
  std::printf("Directories:\n    Settings: %s\n    Highscores: %s\n    Editorlevels: %s\n",
              getConfigDir().c_str(), getHighscoreDir().c_str(), getUserLevelDir().c_str());
  if (!getUserPackDir().empty()) std::printf("    Packs: %s\n", getUserPackDir().c_str());
  std::printf("    Datafiles: %s\n\n", data.dir.c_str());
  // Saves cut off by a crash or a pulled plug leave their temporary files.
  for (const std::string& dir : {getConfigDir(), getHighscoreDir(), getUserLevelDir()})
    if (int n = removeStaleTempFiles(dir))
      std::printf("Removed %i unfinished save(s) in %s\n", n, dir.c_str());

  if (cliTestRun(opt)) {
    userFilesSetSaving(false);
    std::printf("A test run: high scores, progress and settings stay as they were (--save keeps them).\n");
  }
  storageCheck();
  trace("Loading settings...\n");
  initSettings();

  std::atexit(SDL_Quit);
  // Sound starts on its own (initSound): without a sound device the game
  // still runs, in silence.
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
    std::printf("SDL_Init failed: %s\n", SDL_GetError());
    return -1;
  }
  SDL_WM_SetCaption("Tavrick", "Tavrick");
  const bool fullscreen = chooseWindow(opt);
  Surface* screen = displayOpen(fullscreen, onDesktop(opt));
  if (!screen) return -1;
  // A replay is the only input of its run: a pad on this machine stays shut.
  const bool replaying = !opt.replayFile.empty();
  const int padCount = replaying ? 0 : inputOpenPads();
  SDL_ShowCursor(0);

  txtInit();
  // A browser takes a long moment to set up its audio: there the title is
  // drawn first and the sound starts with the next frame. A level or the
  // editor opened from the command line has its sounds from the start.
  const bool soundLater = MAINLOOP_IN_BROWSER && opt.playFile.empty() && opt.editFile.empty();
  if (!soundLater) initSound();
  if (!opt.soundLogFile.empty() && !soundSetPlayLog(opt.soundLogFile))
    std::printf("Couldn't write the sound log %s\n", opt.soundLogFile.c_str());
  if (!initMenu(screen)) {
    std::printf("Couldn't load menu graphics.\n");
    return -1;
  }
  initControls();
  inputSetVolumeKeyHook(applySettings);
  // A window can be closed while the frame waits: the wait watches for that.
  // Without one, the plain sleep is cheaper.
  if (onDesktop(opt)) ticksSetWaitBreak(inputQuitPending);
  padLayoutLoad();
  if (padCount > 0) padLayoutSave();
  keyLayoutLoad();
  statsInit();
  packInit();
  makeUserLevelList();
  initParticles(screen);
  initStars(screen);

  trace("Applying settings..\n");
  applySettings();
  packSetByPath(setting()->packDir);
  // Every shipped level names this sound folder; the loader decodes its
  // effects while the title runs.
  if (soundLater) {
    mainLoopAfterFirstFrame([] {
      initSound();
      applySettings();
      soundPrefetchSamples("themes/snd");
      soundSetMusic();
    });
  } else {
    soundPrefetchSamples("themes/snd");
    trace("Setting Music...\n");
    soundSetMusic();
  }
  trace("Initializing Credits...\n");
  initCredits(screen);

  // Tool modes that draw levels into pictures and end.
  if (!opt.dumpPack.empty())
    return dumplevelimages(screen, opt.dumpPack, opt.dumpStartImages, opt.outDir) ? 0 : 1;
  if (!opt.thumbFile.empty()) {
    const size_t slash = opt.thumbFile.find_last_of('/');
    const std::string name = slash == std::string::npos ? opt.thumbFile : opt.thumbFile.substr(slash + 1);
    return thumblevelimage(screen, opt.thumbFile, opt.outDir + "/" + name + ".tga") ? 0 : 1;
  }

  // The loop's state outlives main in a browser, where the page calls the
  // frames after main has handed over.
  static mainLoop_t loop;
  loop.opt = &opt;
  loop.screen = screen;
  loop.replaying = replaying;
  // --play: straight into the level instead of the title screen.
  loop.playTool = !opt.playFile.empty();
  if (loop.playTool) {
    if (!playToolStart(opt.playFile, opt.playCampaignLevel, opt.playLives))
      return PLAY_EXIT_CANNOT_LOAD;
    loop.state = STATEPLAY;
  }
  // --edit: straight into the editor; leaving it ends the run.
  loop.editTool = !opt.editFile.empty();
  if (loop.editTool) {
    editorLoad(opt.editFile);
    if (!editorState()->loaded) return PLAY_EXIT_CANNOT_LOAD;
    loop.state = STATEEDIT;
  }
  const int status = mainLoopRun(mainFrame, mainEnd, &loop);
  if (quickExitAllowed(opt)) {
    soundSilenceForExit();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
