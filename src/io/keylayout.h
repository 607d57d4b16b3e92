// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own keys in desktop.ini: "key.B=n" makes the N key the one key
// of the B button (key.<BUTTON>=<SDL's key name>, the buttons named as in
// replays). Only these keys are read here; the game never writes them.

// Applies the file's key lines over the default key map, in the file's order
// of keys. A line naming a key SDL does not know, or a key that already
// drives another button, is a warning, and that button keeps its default keys.
void keyLayoutLoad();
