// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/replay.h"

#include "platform/input.h"
#include "platform/safeopen.h"

#include <SDL.h>

#include <sstream>

namespace {
// These are the events set by replaySet, in parsed order. next indexes the first event not yet
// pushed, so each event is pushed once.
std::vector<replayEvent_t> script;
size_t next = 0;

bool parseFrame(const std::string& s, int& out) {
  // Only plain decimal digits are accepted, at most 9 of them, so v stays within int (999999999
  // fits), and the value must be at least 1; "0", "+5" and "12a" all fail.
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1) return false;
  out = v;
  return true;
}
}  // namespace

std::string replayButtonName(int ctrl) { return inputCtrlName(ctrl); }

int replayHardwareByName(const std::string& name) {
  return inputHandheldButton(inputCtrlByName(name));
}

bool replayParse(const std::string& text, std::vector<replayEvent_t>& out, std::string& err) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Equal frames are allowed and only a smaller one fails, e.g. "30" after a line at frame 31.
  int lastFrame = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // A line is skipped whole when its first word starts with '#', so a comment must open the
    // line.
    if (w.empty() || w[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      err = "line " + std::to_string(lineNo) + ": " + why;
      out.clear();
      return false;
    };
    replayEvent_t ev;
    if (!parseFrame(w[0], ev.frame)) return fail("bad frame '" + w[0] + "' (a number from 1 up)");
    if (ev.frame < lastFrame) return fail("frame " + w[0] + " comes before an earlier line's");
    if (w.size() < 2) return fail("missing button");
    if (w[1] == "QUIT") {
      if (w.size() != 2) return fail("QUIT takes no state");
      ev.button = REPLAY_QUIT;
    } else {
      // The name is checked before the word count, so "7 JUMP" reports the unknown button rather
      // than a missing state.
      ev.button = replayHardwareByName(w[1]);
      if (ev.button < 0) return fail("unknown button '" + w[1] + "'");
      if (w.size() != 3) return fail("expected FRAME BUTTON down|up");
      if (w[2] == "down")
        ev.down = 1;
      else if (w[2] == "up")
        ev.down = 0;
      else
        return fail("state must be down or up, not '" + w[2] + "'");
    }
    lastFrame = ev.frame;
    out.push_back(ev);
  }
  return true;
}

std::string replayText(const std::vector<replayEvent_t>& events) {
  std::string out = "# tavrick replay: frame button state\n";
  for (const replayEvent_t& ev : events) {
    out += std::to_string(ev.frame);
    if (ev.button == REPLAY_QUIT) {
      out += " QUIT\n";
      continue;
    }
    // The written name is found by searching every control up to CTRL_AUX2 for the one whose
    // handheld button is this hardware number.
    for (int ctrl = 0; ctrl <= CTRL_AUX2; ++ctrl)
      if (inputHandheldButton(ctrl) == ev.button) out += " " + replayButtonName(ctrl);
    out += ev.down ? " down\n" : " up\n";
  }
  return out;
}

bool replayLoad(const std::string& path, std::vector<replayEvent_t>& out, std::string& err) {
  std::string text;
  if (safeReadFile(path, TEXT_FILE_MAX, text) != FileStatus::Ok) {
    err = "cannot read replay " + path;
    return false;
  }
  if (!replayParse(text, out, err)) {
    err = path + ": " + err;
    return false;
  }
  return true;
}

void replaySet(std::vector<replayEvent_t> events) {
  script = std::move(events);
  next = 0;
}

void replayPushFrame(int frame) {
  // Every event due at or before frame is pushed, so a frame the caller skips still delivers its
  // events on the next call.
  while (next < script.size() && script[next].frame <= frame) {
    const replayEvent_t& ev = script[next++];
    if (ev.button == REPLAY_QUIT) {
      // QUIT goes into SDL's queue as an SDL_QUIT event, the type a closed window also produces.
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    } else {
      // The handheld's buttons, never a pad's: a pad layout cannot remap them.
      inputPushAnalogEvent(ev.button, ev.down);
    }
  }
}
