// SPDX-License-Identifier: GPL-3.0-or-later
// Undo end to end: a wrong push taken back with Y, then the right one wins.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/test_game_run.h"

namespace {

std::string fixtureText(const std::string& name) {
  std::ifstream in(std::string(TAVRICK_FIXTURES) + "/undo/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The recorded script skips the countdown, pushes the brick left (away from
// its partner), undoes that push with Y and pushes it right instead.
TEST(Undo, AWrongPushTakenBackThenTheRightOneWins) {
  GameDir dir;
  const std::string level = fixtureText("pair.tvl");
  ASSERT_FALSE(level.empty());
  gameplay::Script none;
  dir.write("level.tvl", level);
  dir.write("script.txt", fixtureText("wrong-push-undone.txt"));
  gameplay::PlayResult r = gameplay::parseResult(
      dir.run({"--headless", "--fast", "--play", dir.path("level.tvl"), "--replay", dir.path("script.txt")}));
  ASSERT_EQ(r.outcome, "won") << r;
  // Two pushes were made, one taken back: the result counts the one left.
  EXPECT_EQ(r.moves, 1) << r;

  // Without the undo the wrong push leaves the pair apart for good.
  dir.write("script.txt", fixtureText("wrong-push.txt"));
  gameplay::PlayResult w = gameplay::parseResult(dir.run(
      {"--headless", "--fast", "--play", dir.path("level.tvl"), "--replay", dir.path("script.txt"), "--frames", "300"}));
  EXPECT_NE(w.outcome, "won") << w;
}
