// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's level-properties page: the level's name, author, time limit
// and song, changed with the stick and the buttons alone (the handheld has
// no keyboard) or typed on a desktop keyboard, and saved with the level.

#include <SDL.h>

#include "platform/surface.h"

#include <string>
#include <vector>

struct levelInfo_t;

enum PropRow { PROP_NAME, PROP_AUTHOR, PROP_TIME, PROP_SONG, PROP_DONE, PROP_ROWS };

// The longest name or author the page lets one type.
constexpr std::size_t PROP_TEXT_MAX = 24;
// Time limits the page offers, in steps of PROP_TIME_STEP seconds.
constexpr int PROP_TIME_MIN = 10;
constexpr int PROP_TIME_MAX = 3600;
constexpr int PROP_TIME_STEP = 5;

struct editorProps_t {
  bool open = false;
  int row = PROP_NAME;
  bool typing = false;  // a text row is being edited
  std::size_t caret = 0;
  std::vector<std::string> songs;  // "none", then the song files a level can name
};

// Opens the page on li; the songs offered are the current pack's own (the
// default pack's when it has none).
void propsOpen(editorProps_t& pp, const levelInfo_t& li);
// Closes the page, and leaves typing if it was on.
void propsClose(editorProps_t& pp);
// One frame of the page: reads the buttons, changes li, draws. Returns true
// when something in li changed; pp.open turns false when the page is left.
bool propsRun(editorProps_t& pp, levelInfo_t& li, Surface* screen);

// The characters a name or author line cycles through.
const std::string& propsAlphabet();
