// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// --solve: the shortest winning line of a level file, as the level tools
// write it, without a window, sound or the game's clock.
constexpr int SOLVE_EXIT_SOLVED = 0;
constexpr int SOLVE_EXIT_NO_SOLUTION = 1;
constexpr int SOLVE_EXIT_CANNOT_READ = 2;
constexpr int SOLVE_EXIT_GAVE_UP = 3;
constexpr int SOLVE_EXIT_NEVER_AT_REST = 4;

// What --solve may take unless told otherwise.
constexpr int SOLVE_TOOL_SECONDS = 60;

// Prints the line (or why there is none) on standard output and returns one
// of the exit statuses above.
// maxPushes, memoryMb and seconds bound the search (0: the defaults).
int solveTool(const std::string& levelFile, int maxPushes, int memoryMb = 0, int seconds = 0);
