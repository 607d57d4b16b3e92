// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that come later. In a browser the songs are not part of the data the
// page loads before the game starts: each one is fetched from the web server
// the first time the game wants it, and the game is told when it is there.
// On the desktop every file is on the disk already and nothing is fetched.

#include <functional>
#include <string>

// Asks for path (as the game would open it) to be fetched. True when it is
// on its way (or already asked for): the arrival hook will be called with
// the same path once it can be opened. False when nothing will come: the
// file is simply missing.
bool fetchLater(const std::string& path);

// Called with the path asked for, once its file is there.
void fetchSetArrivedHook(std::function<void(const std::string& path)> hook);

// The page's side: the file asked for as path has arrived.
void fetchArrived(const std::string& path);

// For tests: who is asked instead of the browser (nullptr: the platform's
// own, which on the desktop never fetches).
void fetchSetAsker(std::function<bool(const std::string& path)> asker);
