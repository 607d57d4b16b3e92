// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/cli.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Builds a C-style argv with a program name in slot zero, so the real arguments start at index
// one. The pointers come from args, which is taken by value and lives until cliParse returns.
bool parse(std::vector<std::string> args, cliOptions_t& opt, std::string& err) {
  std::vector<const char*> argv = {"tavrick"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return cliParse(static_cast<int>(argv.size()), argv.data(), opt, err);
}
}  // namespace

TEST(Cli, NoArgumentsIsThePlainGame) {
  cliOptions_t opt;
  std::string err;
  ASSERT_TRUE(parse({}, opt, err));
  // With no arguments nothing asks for a tool run, and the switches and numeric options keep their
  // zero defaults.
  EXPECT_FALSE(cliToolRun(opt));
  EXPECT_FALSE(opt.headless || opt.fast || opt.fullscreen);
  EXPECT_EQ(opt.frames, 0);
  EXPECT_EQ(opt.scale, 0);
}

TEST(Cli, ValuesAreTakenWholeAndSeparateOrInline) {
  cliOptions_t opt;
  std::string err;
  // Mixes both spellings, "--name value" and "--name=value", with the short -C in one command
  // line, so all three forms must feed the same fields.
  ASSERT_TRUE(parse({"--frames=12", "--scale", "3", "-C", "/tmp/x", "--shot", "5:a:b.png",
                     "--shot=7:c.png", "--replay", "r.rpl", "--record=o.rpl", "--fullscreen",
                     "--play", "l.tvl"},
                    opt, err))
      << err;
  EXPECT_EQ(opt.frames, 12);
  EXPECT_EQ(opt.scale, 3);
  EXPECT_EQ(opt.dir, "/tmp/x");
  ASSERT_EQ(opt.shots.size(), 2u);
  EXPECT_EQ(opt.shots[0].frame, 5);
  EXPECT_EQ(opt.shots[0].file, "a:b.png");  // only the first colon splits
  EXPECT_EQ(opt.shots[1].frame, 7);
  EXPECT_EQ(opt.replayFile, "r.rpl");
  EXPECT_EQ(opt.recordFile, "o.rpl");
  EXPECT_EQ(opt.playFile, "l.tvl");
  EXPECT_TRUE(opt.fullscreen);
  // With these options set, cliToolRun reports a tool run, unlike the empty command line above.
  EXPECT_TRUE(cliToolRun(opt));
}

TEST(Cli, BadCommandLines) {
  // Each line must be refused with a message: an unknown option, a bare word, a missing value,
  // frames of minus one, zero, with a leading space or one past the largest int, a scale of 17 or
  // a fractional one, a shot with no frame or frame zero, a bare or empty -C, a value given to a
  // flag, and an empty --record value.
  const std::vector<std::string> bad[] = {
      {"--nope"},          {"game"},           {"--frames"},        {"--frames", "-1"},
      {"--frames", "0"},   {"--frames", " 5"}, {"--frames", "2147483648"},
      {"--scale", "17"},   {"--scale", "2.5"}, {"--shot", ":a.png"}, {"--shot", "0:a.png"},
      {"-C"},              {"-C", ""},         {"--fast=yes"},      {"--record="},
  };
  for (const auto& args : bad) {
    cliOptions_t opt;
    std::string err;
    // args[0] labels the failing case in the test output.
    EXPECT_FALSE(parse(args, opt, err)) << args[0];
    EXPECT_FALSE(err.empty()) << args[0];
  }
  cliOptions_t opt;
  std::string err;
  // The limits themselves pass: 2147483647 is the largest int and 16 the largest scale accepted.
  EXPECT_TRUE(parse({"--frames", "2147483647", "--scale", "16"}, opt, err)) << err;
  // A level number whose points would not fit the score is cut.
  EXPECT_TRUE(parse({"--play", "x.tvl", "--campaign", "2147483647"}, opt, err)) << err;
  EXPECT_EQ(opt.playCampaignLevel, CLI_MAX_CAMPAIGN_LEVEL);
  // The same opt is reused, so this also shows that a later parse replaces the clamped level with
  // 12.
  EXPECT_TRUE(parse({"--play", "x.tvl", "--campaign", "12"}, opt, err)) << err;
  EXPECT_EQ(opt.playCampaignLevel, 12);
}

TEST(Cli, SdlEnvironmentKeepsThePlayersOwnSettings) {
  auto env = [](const char* name) {
    const char* v = getenv(name);
    return std::string(v ? v : "(unset)");
  };
  const char* const ours[] = {"SDL12COMPAT_SCALE_METHOD", "SDL12COMPAT_WINDOW_SCALING",
                              "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION",
                              "SDL12COMPAT_OPENGL_SCALING", "SDL_VIDEO_CENTERED"};
  std::vector<std::pair<std::string, std::string>> saved;
  // Each variable the code may set is saved and cleared first, so the test starts from defaults
  // whatever the shell exported; "(unset)" marks the ones to remove again at the end.
  for (const char* name : ours) {
    saved.emplace_back(name, env(name));
    unsetenv(name);
  }
  // Headless mode overwrites these two, so their earlier values are kept for restoring.
  const std::string videoBefore = env("SDL_VIDEODRIVER"), audioBefore = env("SDL_AUDIODRIVER");

  // A window: sharp pixels and SDL2's software renderer, with no GL under it.
  cliOptions_t opt;
  cliSetSdlEnvironment(opt);
  EXPECT_EQ(env("SDL12COMPAT_SCALE_METHOD"), "nearest");
  EXPECT_EQ(env("SDL_RENDER_DRIVER"), "software");
  EXPECT_EQ(env("SDL_FRAMEBUFFER_ACCELERATION"), "0");
  // With nothing set, the asked-for scale 3 is written to the environment and returned.
  EXPECT_EQ(cliSetWindowScale(3), 3);
  EXPECT_EQ(env("SDL12COMPAT_WINDOW_SCALING"), "3");

  // The player's own choices win, and the scale in force is reported.
  setenv("SDL12COMPAT_SCALE_METHOD", "linear", 1);
  setenv("SDL12COMPAT_WINDOW_SCALING", "2", 1);
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  cliSetSdlEnvironment(opt);
  EXPECT_EQ(env("SDL12COMPAT_SCALE_METHOD"), "linear");
  EXPECT_EQ(env("SDL_RENDER_DRIVER"), "opengl");
  // The player's 2 stays in place and is the value returned, even though 4 was asked for.
  EXPECT_EQ(cliSetWindowScale(4), 2);

  opt.headless = true;
  // Even an explicit driver choice is replaced once headless is set.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  cliSetSdlEnvironment(opt);
  EXPECT_EQ(env("SDL_VIDEODRIVER"), "dummy") << "headless means no window, whatever was set";
  EXPECT_EQ(env("SDL_AUDIODRIVER"), "dummy");

  auto restore = [](const std::string& name, const std::string& value) {
    if (value == "(unset)")
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  };
  // Restores every variable, unsetting those that were absent, so later tests in the same process
  // see the shell's environment.
  for (const auto& [name, value] : saved) restore(name, value);
  restore("SDL_VIDEODRIVER", videoBefore);
  restore("SDL_AUDIODRIVER", audioBefore);
}
