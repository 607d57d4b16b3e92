// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

// Scripted input. A replay is plain text, one event per line:
//   FRAME BUTTON down|up     e.g. "30 RIGHT down"
//   FRAME QUIT
// '#' starts a comment line, blank lines are ignored, frames count from 1 and
// never go backwards. Events are pushed into SDL's queue as the handheld's
// joystick button events (its own device, its hardware numbers) before that
// frame's runControls, so a replay takes the same path as a player's thumb
// and no game pad's layout can change what it presses.

constexpr int REPLAY_QUIT = -1;

struct replayEvent_t {
  int frame = 0;
  int button = 0;  // hardware number, or REPLAY_QUIT
  int down = 0;    // 1 pressed, 0 released
};

// Parses a whole script. On a malformed line returns false with err naming
// the line ("line 7: unknown button 'JUMP'").
bool replayParse(const std::string& text, std::vector<replayEvent_t>& out, std::string& err);
// The script's text for events, in the form the recorder writes; parsed
// back it gives the same events.
std::string replayText(const std::vector<replayEvent_t>& events);
// Reads and parses a file; err says which file and line.
bool replayLoad(const std::string& path, std::vector<replayEvent_t>& out, std::string& err);

// The script the main loop plays; replayPushFrame pushes this frame's events.
void replaySet(std::vector<replayEvent_t> events);
void replayPushFrame(int frame);

// Name of a logical button in the script (CTRL_B -> "B"), and back to the
// hardware number that drives it (-1 for an unknown name).
std::string replayButtonName(int ctrl);
int replayHardwareByName(const std::string& name);
