// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool mode that plays one level file and reports how it went: the same
// test play the editor's level list offers, started from the command line, so
// that a recorded run can prove a level can be won.

#include <string>

// Starts FILE the way the editor list's "Play" does (a fresh player record,
// level 0, the editor's test play). With campaignLevel >= 0 the file is
// played as that level of a campaign instead, with the given lives, so that
// lives and the campaign's clock rules can be tried as well (lives 0 or less
// keeps the 3 of a new run). 1 on success;
// 0 when the level cannot be started (the message has been printed).
int playToolStart(const std::string& file, int campaignLevel, int lives);

// True once the level has handed control back to the menus (runGame
// returned a state other than STATEPLAY).
bool playToolLevelEnded(int stateAfterFrame);

// Prints the last line, "result: OUTCOME score=S time=T moves=M combos=C",
// and returns the exit status: 0 won, 1 timeout or unsolvable, 4 unfinished.
int playToolFinish(bool levelEnded);

// Exit status when the level cannot be loaded.
constexpr int PLAY_EXIT_CANNOT_LOAD = 3;
