// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include "platform/paths.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
// Whole-text positive decimal that fits an int; anything else is a bad value.
bool parsePositive(const std::string& s, int& out) {
  // Empty text and text longer than ten digits are rejected before any arithmetic, so v stays at
  // most 9,999,999,999 and cannot overflow long long. Leading zeros pass ("007" gives 7), but
  // signs, spaces and a '+' fail the digit check.
  if (s.empty() || s.size() > 10) return false;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Zero and anything above INT_MAX fail here: "0" gives v = 0 and "2147483648" passes the length
  // check but exceeds INT_MAX.
  if (v < 1 || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// Whole-text decimal from 0 up that fits an int.
bool parseCount(const std::string& s, int& out) {
  // Only the exact text "0" takes this path; "00" goes on to parsePositive, which computes 0 and
  // rejects it.
  if (s == "0") {
    out = 0;
    return true;
  }
  return parsePositive(s, out);
}

// The upper bound for --scale. At 16 the window is 5120 pixels wide.
constexpr int MAXSCALE = 16;
}  // namespace

std::string cliUsage() {
  return "Usage: tavrick [options]\n"
         "  --headless             no window and no sound device\n"
         "  --fast                 fixed 20 ms frames without waiting\n"
         "  --verbose              print the step-by-step traces (also TAVRICK_DEBUG=1)\n"
         "  --replay FILE          play the button script FILE (fixed clock)\n"
         "  --record FILE          write the buttons pressed to FILE (fixed clock)\n"
         "  --sound-log FILE       write a line per sound effect and music fade to FILE\n"
         "  --frames N             stop after N frames\n"
         "  --shot FRAME:FILE.png  save the screen after frame FRAME (repeatable)\n"
         "  -C DIR                 run in DIR (data, packs, settings, scores)\n"
         "  --scale N              window N times the 320x240 screen, sharp pixels\n"
         "  --fullscreen           start in full screen\n"
         "  --play FILE.tvl        test-play one level\n"
         "  --campaign LEVEL       with --play: play it as that level of a campaign\n"
         "  --lives N              with --campaign: lives left (default 3)\n"
         "  --edit FILE.tvl        open FILE in the level editor (saves go to FILE)\n"
         "  --save                 with --play, --replay, --fast or --frames: keep the\n"
         "                         high scores, progress and settings the run changes\n"
         "  --dump-level-images PACK  draw every level of PACK (a directory name the\n"
         "                         pack list shows, or a path) into LEVEL.tvl.tga\n"
         "  --dump-start-images    with --dump-level-images: a level's start picture\n"
         "                         instead of its board\n"
         "  --thumbnail FILE.tvl   draw one level, with its pack's theme, into FILE.tvl.tga\n"
         "  --out DIR              where --thumbnail and --dump-level-images write\n"
         "                         (default: the working directory)\n"
         "  --solve FILE.tvl       print the shortest solution of a level (exit 0 solved,\n"
         "                         1 no solution, 2 cannot read, 3 gave up at the bounds,\n"
         "                         4 the board never comes to rest)\n"
         "  --max-pushes N         with --solve: search lines of at most N pushes\n"
         "  --memory MB            with --solve: the memory the search may hold (256)\n"
         "  --seconds S            with --solve: the time it may take (60)\n"
         "  --help                 show this help\n"
         "  --version              show the version\n";
}

bool cliParse(int argc, const char* const* argv, cliOptions_t& opt, std::string& err) {
  // Resetting first makes every field start from its default. The checks after the loop read -1, 0
  // and empty as "not given".
  opt = cliOptions_t{};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    // Long options also take their value as --name=value.
    if (arg.rfind("--", 0) == 0) {
      // The split is at the first '=', so a value may itself contain '=': "--out=a=b" gives arg
      // "--out" and value "a=b". Only "--" options split, so "-C=dir" stays whole and is reported
      // as unknown.
      size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg.erase(eq);
        inlineValue = true;
      }
    }
    // An inline value is used if there is one. Otherwise the next argv entry is consumed, and ++i
    // makes the loop skip it. That entry is taken even if it looks like an option: "--play --fast"
    // sets playFile to "--fast". An empty value, given inline or as "", is an error.
    auto needValue = [&](std::string& into) {
      if (inlineValue) {
        into = value;
      } else if (i + 1 < argc) {
        into = argv[++i];
      } else {
        err = "option " + arg + " needs a value";
        return false;
      }
      if (into.empty()) {
        err = "option " + arg + " needs a value";
        return false;
      }
      return true;
    };
    // A flag given as "--fast=1" is refused. Repeating a flag only sets it again.
    auto noValue = [&](bool& flag) {
      if (inlineValue) {
        err = "option " + arg + " takes no value";
        return false;
      }
      flag = true;
      return true;
    };

    // A value option given twice keeps its last value; only --shot collects every occurrence.
    if (arg == "--headless") {
      if (!noValue(opt.headless)) return false;
    } else if (arg == "--fast") {
      if (!noValue(opt.fast)) return false;
    } else if (arg == "--verbose") {
      if (!noValue(opt.verbose)) return false;
    } else if (arg == "--fullscreen") {
      if (!noValue(opt.fullscreen)) return false;
    } else if (arg == "--help" || arg == "-h") {
      if (!noValue(opt.help)) return false;
    } else if (arg == "--version") {
      if (!noValue(opt.version)) return false;
    } else if (arg == "--replay") {
      if (!needValue(opt.replayFile)) return false;
    } else if (arg == "--record") {
      if (!needValue(opt.recordFile)) return false;
    } else if (arg == "--sound-log") {
      if (!needValue(opt.soundLogFile)) return false;
    } else if (arg == "--play") {
      if (!needValue(opt.playFile)) return false;
    } else if (arg == "--campaign" || arg == "--lives") {
      std::string v;
      if (!needValue(v)) return false;
      // Both options share one value-and-error path; --campaign accepts 0, while --lives needs 1
      // or more. After parsing, the campaign level is lowered to CLI_MAX_CAMPAIGN_LEVEL (20000
      // becomes 9999). That clamp also runs after --lives, where it leaves the level as it was.
      bool ok = arg == "--campaign" ? parseCount(v, opt.playCampaignLevel)
                                    : parsePositive(v, opt.playLives);
      if (!ok) {
        err = arg + " needs a whole number, not '" + v + "'";
        return false;
      }
      // Beyond this the level's points (which grow with its number) would
      // not fit the score.
      opt.playCampaignLevel = std::min(opt.playCampaignLevel, CLI_MAX_CAMPAIGN_LEVEL);
    } else if (arg == "--edit") {
      if (!needValue(opt.editFile)) return false;
    } else if (arg == "--dump-level-images") {
      if (!needValue(opt.dumpPack)) return false;
    } else if (arg == "--dump-start-images") {
      if (!noValue(opt.dumpStartImages)) return false;
    } else if (arg == "--solve") {
      if (!needValue(opt.solveFile)) return false;
    } else if (arg == "--max-pushes") {
      std::string v;
      if (!needValue(v)) return false;
      if (!parsePositive(v, opt.solveMaxPushes)) {
        err = "--max-pushes needs a whole number from 1 up, not '" + v + "'";
        return false;
      }
    } else if (arg == "--memory") {
      std::string v;
      if (!needValue(v)) return false;
      if (!parsePositive(v, opt.solveMemoryMb)) {
        err = "--memory needs a whole number of megabytes from 1 up, not '" + v + "'";
        return false;
      }
    } else if (arg == "--seconds") {
      std::string v;
      if (!needValue(v)) return false;
      if (!parsePositive(v, opt.solveSeconds)) {
        err = "--seconds needs a whole number from 1 up, not '" + v + "'";
        return false;
      }
    } else if (arg == "--save") {
      if (!noValue(opt.save)) return false;
    } else if (arg == "--out") {
      if (!needValue(opt.outDir)) return false;
    } else if (arg == "--thumbnail") {
      if (!needValue(opt.thumbFile)) return false;
    } else if (arg == "-C") {
      if (!needValue(opt.dir)) return false;
    } else if (arg == "--frames") {
      std::string v;
      if (!needValue(v)) return false;
      if (!parsePositive(v, opt.frames)) {
        err = "--frames needs a whole number of frames from 1 up, not '" + v + "'";
        return false;
      }
    } else if (arg == "--scale") {
      std::string v;
      if (!needValue(v)) return false;
      // 0 fails parsePositive and 17 fails the MAXSCALE bound.
      if (!parsePositive(v, opt.scale) || opt.scale > MAXSCALE) {
        err = "--scale needs a whole number from 1 to " + std::to_string(MAXSCALE) + ", not '" +
              v + "'";
        return false;
      }
    } else if (arg == "--shot") {
      std::string v;
      if (!needValue(v)) return false;
      // The text is split at the first colon, so the file name may contain colons: "5:a:b.png"
      // gives frame 5 and file "a:b.png". A missing colon, a bad frame or an empty name ("5:") is
      // refused. The extension is not checked.
      size_t colon = v.find(':');
      cliShot_t shot;
      if (colon == std::string::npos || !parsePositive(v.substr(0, colon), shot.frame) ||
          colon + 1 >= v.size()) {
        err = "--shot needs FRAME:FILE.png with a frame from 1 up, not '" + v + "'";
        return false;
      }
      shot.file = v.substr(colon + 1);
      opt.shots.push_back(shot);
    } else {
      // argv[i] is quoted rather than arg, so "--bogus=1" is reported whole.
      err = "unknown option '" + std::string(argv[i]) + "'";
      return false;
    }
  }
  // The cross-option rules run only after the whole loop, so the order of options on the command
  // line never matters. A campaign level of -1 means --campaign was not given.
  if (opt.playFile.empty() && opt.playCampaignLevel >= 0) {
    err = "--campaign needs --play";
    return false;
  }
  if (opt.playCampaignLevel < 0 && opt.playLives > 0) {
    err = "--lives needs --campaign";
    return false;
  }
  // Each test counts as 0 or 1, so this sum is the number of mode files given; more than one is an
  // error.
  if ((!opt.playFile.empty()) + (!opt.editFile.empty()) + (!opt.dumpPack.empty()) +
          (!opt.thumbFile.empty()) + (!opt.solveFile.empty()) > 1) {
    err = "--play, --edit, --dump-level-images, --thumbnail and --solve cannot be combined";
    return false;
  }
  // parsePositive never stores 0, so a value above 0 here means --max-pushes was given.
  if (opt.solveMaxPushes > 0 && opt.solveFile.empty()) {
    err = "--max-pushes needs --solve";
    return false;
  }
  if ((opt.solveMemoryMb > 0 || opt.solveSeconds > 0) && opt.solveFile.empty()) {
    err = "--memory and --seconds need --solve";
    return false;
  }
  if (!opt.outDir.empty() && opt.dumpPack.empty() && opt.thumbFile.empty()) {
    err = "--out needs --thumbnail or --dump-level-images";
    return false;
  }
  if (opt.dumpStartImages && opt.dumpPack.empty()) {
    err = "--dump-start-images needs --dump-level-images";
    return false;
  }
  return true;
}

bool cliToolRun(const cliOptions_t& opt) {
  // Only these eight conditions count, so --solve, --thumbnail or --dump-level-images alone return
  // false.
  return opt.headless || opt.fast || opt.frames > 0 || !opt.replayFile.empty() ||
         !opt.recordFile.empty() || !opt.shots.empty() || !opt.playFile.empty() ||
         !opt.editFile.empty();
}

bool cliTestRun(const cliOptions_t& opt) {
  // The picture tools change nothing of the player's either.
  return !opt.save && (!opt.playFile.empty() || !opt.replayFile.empty() || opt.fast || opt.frames > 0 ||
                       !opt.thumbFile.empty() || !opt.dumpPack.empty());
}

void cliResolvePaths(cliOptions_t& opt) {
  // Each listed path is rewritten in place. soundLogFile, solveFile, dumpPack and dir are left as
  // given.
  for (std::string* p : {&opt.replayFile, &opt.recordFile, &opt.playFile, &opt.editFile, &opt.thumbFile,
                         &opt.outDir})
    *p = absolutePath(*p);
  for (cliShot_t& shot : opt.shots) shot.file = absolutePath(shot.file);
}

void cliSetSdlEnvironment(const cliOptions_t& opt) {
  // The overwrite flag 1 replaces any driver already set in the environment, unlike the window
  // hints below, which pass 0 and keep a value already present.
  if (opt.headless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // A headless run needs none of the window hints.
  if (opt.headless) return;
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
  // SDL2's own choice for a window is an OpenGL renderer, which loads the
  // whole GL stack (over 90 MB, a slower start) to show a 320x240 picture.
  // Its software renderer scales that just as sharply at a fraction of it;
  // the framebuffer hint keeps SDL2 from putting GL under that one too.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  // 0 as the last argument keeps a value already set, as with each hint that follows.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
  setenv("SDL_VIDEO_CENTERED", "1", 0);
}

int cliSetWindowScale(int scale) {
  // With overwrite 0, a value already set stays in force and is read back. If the player set "3"
  // and scale is 2, the function returns 3. A value atoi cannot read ("x") gives 0, and scale is
  // then returned, although "x" stays in the environment.
  setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(scale).c_str(), 0);
  int used = std::atoi(getenv("SDL12COMPAT_WINDOW_SCALING"));
  return used > 0 ? used : scale;
}
