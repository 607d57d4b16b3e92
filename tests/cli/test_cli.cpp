#include <gtest/gtest.h>

#include "cli/cli.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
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
  EXPECT_FALSE(cliToolRun(opt));
  EXPECT_FALSE(opt.headless || opt.fast || opt.fullscreen);
  EXPECT_EQ(opt.frames, 0);
  EXPECT_EQ(opt.scale, 0);
}

TEST(Cli, ValuesAreTakenWholeAndSeparateOrInline) {
  cliOptions_t opt;
  std::string err;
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
  EXPECT_TRUE(cliToolRun(opt));
}

TEST(Cli, BadCommandLines) {
  const std::vector<std::string> bad[] = {
      {"--nope"},          {"game"},           {"--frames"},        {"--frames", "-1"},
      {"--frames", "0"},   {"--frames", " 5"}, {"--frames", "2147483648"},
      {"--scale", "17"},   {"--scale", "2.5"}, {"--shot", ":a.png"}, {"--shot", "0:a.png"},
      {"-C"},              {"-C", ""},         {"--fast=yes"},      {"--record="},
  };
  for (const auto& args : bad) {
    cliOptions_t opt;
    std::string err;
    EXPECT_FALSE(parse(args, opt, err)) << args[0];
    EXPECT_FALSE(err.empty()) << args[0];
  }
  cliOptions_t opt;
  std::string err;
  EXPECT_TRUE(parse({"--frames", "2147483647", "--scale", "16"}, opt, err)) << err;
}

TEST(Cli, SdlEnvironmentKeepsThePlayersOwnScalingSettings) {
  auto env = [](const char* name) {
    const char* v = getenv(name);
    return std::string(v ? v : "(unset)");
  };
  unsetenv("SDL12COMPAT_SCALE_METHOD");
  unsetenv("SDL12COMPAT_WINDOW_SCALING");
  cliOptions_t opt;
  cliSetSdlEnvironment(opt);
  EXPECT_EQ(env("SDL12COMPAT_SCALE_METHOD"), "(unset)") << "no option, no change";
  EXPECT_EQ(env("SDL12COMPAT_WINDOW_SCALING"), "(unset)");

  opt.scale = 3;
  cliSetSdlEnvironment(opt);
  EXPECT_EQ(env("SDL12COMPAT_SCALE_METHOD"), "nearest");
  EXPECT_EQ(env("SDL12COMPAT_WINDOW_SCALING"), "3");

  setenv("SDL12COMPAT_SCALE_METHOD", "linear", 1);
  setenv("SDL12COMPAT_WINDOW_SCALING", "1.5", 1);
  opt.scale = 2;
  opt.headless = true;
  setenv("SDL_VIDEODRIVER", "x11", 1);
  cliSetSdlEnvironment(opt);
  EXPECT_EQ(env("SDL12COMPAT_SCALE_METHOD"), "linear");
  EXPECT_EQ(env("SDL12COMPAT_WINDOW_SCALING"), "1.5");
  EXPECT_EQ(env("SDL_VIDEODRIVER"), "dummy") << "headless means no window, whatever was set";
  EXPECT_EQ(env("SDL_AUDIODRIVER"), "dummy");
}
