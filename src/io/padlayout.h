// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game pad layout in desktop.ini: "pad.B=0" makes pad button 0 the
// handheld's B (pad.<BUTTON>=<number>, the buttons named as in replays;
// -1 leaves a button without one). Only these keys are read and written here.

// Applies the file's pad lines over the default layout; a bad line is
// reported and skipped.
void padLayoutLoad();
// Writes the layout's lines the file does not have yet, so that a player with
// a pad finds what to change. Keeps every other line.
void padLayoutSave();
