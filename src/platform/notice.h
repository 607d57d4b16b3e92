// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One short line for the player, shown over whatever screen is up for a
// couple of seconds. For failures the player must not miss: standard output
// is not something a player of the handheld ever sees. Holds text only; the
// main loop draws it.
#include <string>

constexpr int NOTICE_MS = 2000;

// Shows text for ms milliseconds of game time, replacing any earlier notice.
void noticeShow(const std::string& text, int ms = NOTICE_MS);
// The notice to draw in this frame, or an empty text; counts its time down
// by the frame's length.
std::string noticeRun(int frameMs);
// The notice as it stands, without counting time (for tests).
const std::string& noticeText();
