// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's record of each level of the current pack, in every game mode:
// whether it was solved and in how few pushes. Kept beside the pack's high
// scores in a small text file of its own, "<high-score dir>/<pack>.records",
// so that a broken records file costs nothing but itself.

#include <map>
#include <string>

struct levelRecord_t {
  bool solved = false;
  int pushes = 0;  // fewest pushes of a win; 0 while not solved
};

// Reads the records of the current pack (after statsLoad has named its
// files). A missing, unreadable, cut-off or garbled file starts the records
// empty with a message; nothing else is touched.
void recordsLoad();
// Writes the records the way the high scores are written: whole or not at
// all, through a symlink the player made. A failure is said on screen and
// the records stay in memory.
void recordsSave();
// The record of level l (from 0); an unsolved one when there is none.
levelRecord_t recordOf(int l);
// Books a win of level l in so many pushes and saves when the record changed.
void recordsSubmitWin(int l, int pushes);
// The highest level solved, -1 for none.
int recordsLastSolved();
// The records file of the current pack; empty before a pack was made current.
const std::string& recordsPath();

// The parts of load and save: the file's text for a set of records, and the
// records a text holds (false, and why in err, when it holds none that can
// be trusted).
std::string recordsText(const std::map<int, int>& solved);
bool recordsFromText(const std::string& text, std::map<int, int>& solved, std::string& err);
