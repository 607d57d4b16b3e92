// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editorprops.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>

#include "core/levels.h"
#include "gfx/text.h"
#include "io/pack.h"
#include "platform/input.h"
#include "ui/helpcard.h"

namespace {

int taken(int btn) {
  if (!getButton(btn)) return 0;
  resetBtn(btn);
  return 1;
}

// .ogg files in a pack's top directory, where its songs live.
void addSongs(const std::string& dir, std::vector<std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> found;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".ogg") == 0 && isFile(dir + "/" + n))
      found.push_back(n);
  }
  closedir(d);
  std::sort(found.begin(), found.end());
  for (const std::string& n : found)
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
}

std::string& textOf(levelInfo_t& li, int row) {
  std::optional<std::string>& v = row == PROP_NAME ? li.levelName : li.author;
  if (!v) v = std::string();
  return *v;
}

std::string clockText(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
  return buf;
}

// Up and down turn the letter under the caret through the alphabet.
void turnLetter(std::string& text, std::size_t caret, int step) {
  const std::string& abc = propsAlphabet();
  if (caret >= text.size()) text.resize(caret + 1, ' ');
  std::size_t at = abc.find(text[caret]);
  if (at == std::string::npos) at = 0;
  const int n = static_cast<int>(abc.size());
  text[caret] = abc[static_cast<std::size_t>((static_cast<int>(at) + step + n) % n)];
}

// Trailing blanks left by a caret that went past the end are not part of it.
void trimEnd(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Leaves the text row: the keyboard goes back to being buttons.
void stopTyping(editorProps_t& pp, std::string& text) {
  trimEnd(text);
  pp.typing = false;
  inputSetTextMode(false);
}

bool typeText(editorProps_t& pp, std::string& text) {
  bool changed = false;
  // A desktop keyboard types where the caret is; Backspace takes the letter
  // before it and Enter ends.
  for (char c : inputTakeText()) {
    if (c == '\n') {
      stopTyping(pp, text);
      return changed;
    }
    if (c == '\b') {
      if (pp.caret > 0 && pp.caret <= text.size()) text.erase(--pp.caret, 1);
      changed = true;
    } else if (propsAlphabet().find(c) != std::string::npos && text.size() < PROP_TEXT_MAX) {
      if (pp.caret > text.size()) text.resize(pp.caret, ' ');
      text.insert(pp.caret, 1, c);
      if (pp.caret + 1 < PROP_TEXT_MAX) ++pp.caret;
      changed = true;
    }
  }
  if (taken(CTRL_UP)) {
    turnLetter(text, pp.caret, +1);
    changed = true;
  }
  if (taken(CTRL_DOWN)) {
    turnLetter(text, pp.caret, -1);
    changed = true;
  }
  if (taken(CTRL_LEFT) && pp.caret > 0) --pp.caret;
  if (taken(CTRL_RIGHT) && pp.caret + 1 < PROP_TEXT_MAX) {
    // A new letter starts as the one before it, which is usually close.
    if (++pp.caret >= text.size() && !text.empty()) text.resize(pp.caret + 1, text.back());
    changed = true;
  }
  if (taken(CTRL_Y) && pp.caret < text.size()) {
    text.erase(pp.caret, 1);
    changed = true;
  }
  if (taken(CTRL_B) || taken(CTRL_A) || taken(CTRL_HELP1)) stopTyping(pp, text);
  return changed;
}

void draw(const editorProps_t& pp, const levelInfo_t& li, Surface* screen) {
  SDL_Rect r{4, 30, 312, 180};
  fillRect(screen, &r, mapRGB(16, 20, 40));
  SDL_Rect rim{4, 30, 312, 2};
  fillRect(screen, &rim, mapRGB(120, 140, 200));
  rim.y = 208;
  fillRect(screen, &rim, mapRGB(120, 140, 200));
  txtWriteCenter(screen, 1, "Properties", 160, 38);
  const std::string song = li.musicFile ? *li.musicFile : "none";
  const std::string values[PROP_DONE] = {li.levelName.value_or(""), li.author.value_or(""),
                                         clockText(li.seconds), song};
  const char* labels[PROP_ROWS] = {"Name:", "Author:", "Time:", "Song:", "[Done]"};
  for (int i = 0; i < PROP_ROWS; ++i) {
    const int y = 70 + 16 * i;
    txtWrite(screen, 0, i == pp.row ? ">" : " ", 26, y);
    txtWrite(screen, 0, labels[i], 36, y);
    if (i < PROP_DONE) txtWrite(screen, 0, values[i], 110, y);
  }
  if (pp.typing) {
    // The caret: a bar under the letter being turned.
    SDL_Rect bar{static_cast<Sint16>(110 + 9 * static_cast<int>(pp.caret)),
                 static_cast<Sint16>(70 + 16 * pp.row + 11), 8, 2};
    fillRect(screen, &bar, mapRGB(255, 230, 40));
    // Three short lines: one long one would run past the panel's edges.
    txtWriteCenter(screen, 0, "Type, or Up/Down a letter", 160, 160);
    txtWriteCenter(screen, 0, "Left/Right move, " + inputPromptName(CTRL_Y) + " delete", 160, 172);
    txtWriteCenter(screen, 0, "Enter or " + inputPromptName(CTRL_B) + " done", 160, 184);
  } else {
    txtWriteCenter(screen, 0, "Up/Down choose, Left/Right change", 160, 170);
    const std::string b = inputPromptName(CTRL_B), l = inputPromptName(CTRL_L);
    txtWriteCenter(screen, 0,
                   promptFitting({b + " type text, " + l + " or Esc back", b + " type, " + l + " or Esc back"}, 33),
                   160, 184);
  }
}

}  // namespace

const std::string& propsAlphabet() {
  static const std::string abc =
      " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?'-:&";
  return abc;
}

void propsOpen(editorProps_t& pp, const levelInfo_t& li) {
  pp = editorProps_t{};
  pp.open = true;
  pp.songs.push_back("none");
  // The pack's own songs: a level of Machines names works1.ogg, not the
  // default pack's song1.ogg. Only a pack with no songs of its own plays the
  // default pack's (the song lookup falls back there), so only then are they
  // the ones to offer.
  const packInfoType* cp = packState()->cp;
  if (cp) addSongs(cp->path, pp.songs);
  if (pp.songs.size() == 1) addSongs(DEFAULT_PACK_DIR, pp.songs);
  // A song the level names but no pack has still stays choosable.
  if (li.musicFile && std::find(pp.songs.begin(), pp.songs.end(), *li.musicFile) == pp.songs.end())
    pp.songs.push_back(*li.musicFile);
}

void propsClose(editorProps_t& pp) {
  if (pp.typing) inputSetTextMode(false);
  pp.typing = false;
  pp.open = false;
}

bool propsRun(editorProps_t& pp, levelInfo_t& li, Surface* screen) {
  bool changed = false;
  if (pp.typing) {
    changed = typeText(pp, textOf(li, pp.row));
  } else {
    if (taken(CTRL_UP)) pp.row = (pp.row + PROP_ROWS - 1) % PROP_ROWS;
    if (taken(CTRL_DOWN)) pp.row = (pp.row + 1) % PROP_ROWS;
    int step = 0;
    if (taken(CTRL_LEFT)) step = -1;
    if (taken(CTRL_RIGHT)) step = +1;
    if (step && pp.row == PROP_TIME) {
      int s = li.seconds - li.seconds % PROP_TIME_STEP + step * PROP_TIME_STEP;
      li.seconds = std::clamp(s, PROP_TIME_MIN, PROP_TIME_MAX);
      changed = true;
    } else if (step && pp.row == PROP_SONG && !pp.songs.empty()) {
      const std::string cur = li.musicFile ? *li.musicFile : "none";
      auto it = std::find(pp.songs.begin(), pp.songs.end(), cur);
      const int n = static_cast<int>(pp.songs.size());
      int i = it == pp.songs.end() ? 0 : static_cast<int>(it - pp.songs.begin());
      i = (i + step + n) % n;
      if (i == 0)
        li.musicFile.reset();
      else
        li.musicFile = pp.songs[static_cast<std::size_t>(i)];
      changed = true;
    }
    const bool b = taken(CTRL_B);
    if (b && (pp.row == PROP_NAME || pp.row == PROP_AUTHOR)) {
      pp.typing = true;
      inputSetTextMode(true);
      inputTakeText();  // nothing typed before counts
      pp.caret = textOf(li, pp.row).size();
      if (pp.caret >= PROP_TEXT_MAX) pp.caret = PROP_TEXT_MAX - 1;
    } else if ((b && pp.row == PROP_DONE) || taken(CTRL_L) || taken(CTRL_HELP1)) {
      pp.open = false;
    }
  }
  draw(pp, li, screen);
  return changed;
}
