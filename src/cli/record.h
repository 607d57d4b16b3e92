// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Writes what the player presses and releases as a replay script, so that
// `--replay` of the file reproduces the run (both run on the fixed clock).
// Returns false with err set when the file cannot be written.
bool recordStart(const std::string& path, std::string& err);
// The frame whose events are being read; call before runControls.
void recordSetFrame(int frame);
// Flushes and closes the file. Safe to call when nothing is recorded.
void recordStop();
