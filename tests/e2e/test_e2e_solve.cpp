// SPDX-License-Identifier: GPL-3.0-or-later
// tavrick --solve: the shortest line of a level, a proof that there is none,
// a file it cannot read, and a search that stops at its bound.

#include <regex>

#include "support/tavrick_run.h"

namespace {

struct SolveCase {
  const char* name;
  const char* level;  // below tests/fixtures
  std::vector<std::string> extra;
  int status;
  const char* output;  // a regular expression the output must contain
};

class SolveTool : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolveTool, ExitStatusAndOutput) {
  const SolveCase& c = GetParam();
  GameDir d;
  std::vector<std::string> args = {"--solve", std::string(TAVRICK_FIXTURES) + "/" + c.level};
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  gameRun_t r = d.run(args);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  EXPECT_TRUE(std::regex_search(r.out, std::regex(c.output))) << r.out;
  // A search is no game: nothing of the game's start-up runs, nothing is written.
  EXPECT_EQ(r.out.find("Initializing"), std::string::npos) << r.out;
  EXPECT_FALSE(d.exists("settings.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolveTool,
    ::testing::Values(
        SolveCase{"OnePush", "levelsolve/pair.tvl", {}, 0, "solved in 1 push(es)?\\n4 8 R\\n"},
        SolveCase{"ProvedByWalls", "solve/walled.tvl", {}, 1, "^No solution: "},
        SolveCase{"Unreadable", "solve/absent.tvl", {}, 2, "Couldn't read level '.*absent.tvl'"},
        SolveCase{"BeyondTheBound", "levelsolve/ferry.tvl", {"--max-pushes", "1"}, 3,
                  "^Gave up at the bounds: "},
        SolveCase{"NeverAtRest", "levelsolve/loop.tvl", {}, 4, "^Never comes to rest: the board keeps moving"},
        SolveCase{"AtTheMemoryBound", "levelsolve/shelves.tvl", {"--memory", "1"}, 3,
                  "^Gave up at the bounds: 1 MB of memory [(]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
