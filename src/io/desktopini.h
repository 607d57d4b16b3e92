// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// desktop.ini beside settings.ini: what the desktop game keeps of its own
// (the window, the game pad layout), so that settings.ini stays as the
// handheld wrote it. Several modules own keys in it; each writes only its
// own and keeps every other line, comments and unknown keys included,
// exactly as it was.
#include <map>
#include <string>
#include <utility>
#include <vector>

std::string desktopIniPath();
// Its key=value lines, read like settings.ini: "#" in the first column is a
// comment, the first "=" splits, nothing is trimmed; a later line of the same
// key wins. Empty when there is no file.
std::map<std::string, std::string> desktopIniRead();
// Sets these keys: the first line of a key is rewritten in place (its later
// repeats are dropped), a key not yet there is appended, every other line is
// kept. Written whole or not at all; false (with a message) when it cannot be.
bool desktopIniWrite(const std::vector<std::pair<std::string, std::string>>& values);
