// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/input.h"

#include "platform/display.h"
#include "platform/ticks.h"

#include <sys/stat.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

SDL_Joystick* joy0 = nullptr;

namespace {
// Everything that can hold a logical button down: a key, a pad button, one
// direction of a hat or of a stick, a handheld button. A logical button is
// held while any of its sources is, so letting go of one of two keys that
// share a button does not release it.
enum SourceKind : uint32_t {
  SRC_KEY = 1,
  SRC_PAD = 2,       // device, pad button
  SRC_HAT = 3,       // device, hat * 4 + direction
  SRC_STICK = 4,     // device, direction
  SRC_HANDHELD = 5,  // hardware number
  SRC_FOCUS = 6,     // the pause a focus loss presses
};
using Source = uint32_t;

Source source(SourceKind kind, int device, int code) {
  return kind << 24 | static_cast<uint32_t>(device & 0xff) << 16 |
         static_cast<uint32_t>(code & 0xffff);
}
SourceKind kindOf(Source s) { return static_cast<SourceKind>(s >> 24); }
int deviceOf(Source s) { return static_cast<int>((s >> 16) & 0xff); }

struct buttonType {
  int button = 0;  // the handheld's hardware number driving this entry
  int state = 0;   // 1 while held
  int time = 0;    // milliseconds held
  std::vector<Source> sources;  // holding it now
  bool pressedNow = false;      // pressed by this frame's events
  bool releaseDue = false;      // let go before the game saw it: released next frame
};

buttonType button[CTRL_NUM];
int virtualX = 0, virtualY = 0;  // the handheld's stick

bool valid(int btn) { return btn >= 0 && btn < CTRL_NUM; }

inputListener listener = nullptr;
void (*volumeKeyHook)() = nullptr;
bool textMode = false;
std::string typed;

void notify(int ctrl, int state) {
  if (listener) listener(ctrl, state);
}

void press(int ctrl, Source src) {
  buttonType& b = button[ctrl];
  if (std::find(b.sources.begin(), b.sources.end(), src) == b.sources.end())
    b.sources.push_back(src);
  if (!b.state) {
    // A first press, or a new one after the last was consumed: the hold
    // time starts here. A second source of a held button leaves it running.
    b.state = 1;
    b.time = 0;
    b.pressedNow = true;
    b.releaseDue = false;
    notify(ctrl, 1);
  } else if (b.releaseDue) {
    b.releaseDue = false;  // tapped and pressed again within the frame
    notify(ctrl, 1);
  }
  // The handheld's volume keys: whoever listens gives the mixer its volumes again.
  if ((ctrl == CTRL_AUX1 || ctrl == CTRL_AUX2) && volumeKeyHook) volumeKeyHook();
}

void release(int ctrl, Source src) {
  buttonType& b = button[ctrl];
  auto it = std::find(b.sources.begin(), b.sources.end(), src);
  if (it == b.sources.end()) return;
  b.sources.erase(it);
  if (!b.sources.empty()) return;
  notify(ctrl, 0);
  if (b.state && b.pressedNow) {
    // Pressed and let go between two frames: the game still sees it once.
    b.releaseDue = true;
  } else {
    b.state = 0;
    b.time = 0;
  }
}

template <class Pred>
void releaseSources(Pred which) {
  for (int c = 0; c < CTRL_NUM; ++c) {
    std::vector<Source> held = button[c].sources;
    for (Source s : held)
      if (which(s)) release(c, s);
  }
}

// ------------------------------------------------------------ names

struct ctrlInfo {
  const char* name;
  int handheld;  // hardware number
  int pad;       // default pad button (Xbox-style layout), -1 for none
};
constexpr ctrlInfo ctrlTable[CTRL_NUM] = {
    {"UP", BTN_UP, -1},      {"DOWN", BTN_DOWN, -1}, {"LEFT", BTN_LEFT, -1},
    {"RIGHT", BTN_RIGHT, -1},
    {"Y", BTN_Y, 3},          // top face button
    {"X", BTN_X, 2},          // left
    {"A", BTN_A, 1},          // right
    {"B", BTN_B, 0},          // bottom
    {"L", BTN_L, 4},         {"R", BTN_R, 5},        // shoulders
    {"HELP1", BTN_HELP1, 7},  // Start
    {"HELP2", BTN_HELP2, 6},  // Back
    {"AUX1", 19, -1},        {"AUX2", 20, -1},
};

std::array<int, CTRL_NUM> defaultPadLayout() {
  std::array<int, CTRL_NUM> a{};
  for (int c = 0; c < CTRL_NUM; ++c) a[c] = ctrlTable[c].pad;
  return a;
}
std::array<int, CTRL_NUM> padLayout = defaultPadLayout();

// ------------------------------------------------------------ keyboard

// The PC keyboard: the letters do what the prompts name.
struct pcKey {
  SDLKey key;
  int ctrl;
};
constexpr pcKey defaultKeyMap[] = {
    {SDLK_UP, CTRL_UP},          {SDLK_DOWN, CTRL_DOWN},     {SDLK_LEFT, CTRL_LEFT},
    {SDLK_RIGHT, CTRL_RIGHT},    {SDLK_b, CTRL_B},           {SDLK_z, CTRL_B},
    {SDLK_RETURN, CTRL_B},       {SDLK_KP_ENTER, CTRL_B},    {SDLK_SPACE, CTRL_B},
    {SDLK_a, CTRL_A},            {SDLK_x, CTRL_X},           {SDLK_y, CTRL_Y},
    {SDLK_l, CTRL_L},            {SDLK_r, CTRL_R},           {SDLK_ESCAPE, CTRL_HELP1},
    {SDLK_BACKSPACE, CTRL_HELP1}, {SDLK_TAB, CTRL_HELP2},    {SDLK_BACKQUOTE, CTRL_HELP2},
};
// The map in force: the defaults, with the player's own keys from desktop.ini.
std::vector<pcKey> pcKeyMap(std::begin(defaultKeyMap), std::end(defaultKeyMap));

// What the help card calls a key: short enough for its narrow column.
std::string shortKeyName(SDLKey k) {
  switch (k) {
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_SPACE: return "Space";
    case SDLK_ESCAPE: return "Esc";
    case SDLK_BACKSPACE: return "BkSp";
    case SDLK_TAB: return "Tab";
    default: break;
  }
  std::string n = SDL_GetKeyName(k);
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') n[0] = static_cast<char>(n[0] - 'a' + 'A');
  return n;
}

void toggleFullscreen() { displayToggleFullscreen(); }

// In text mode a key that types something types it and presses no button:
// the letters would otherwise also be B, A, X, ... Releases still go through,
// so a button held when the mode began cannot stick.
bool typeKey(const SDL_KeyboardEvent& k) {
  switch (k.keysym.sym) {
    case SDLK_BACKSPACE: typed += '\b'; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (k.keysym.mod & KMOD_ALT) return false;
      typed += '\n';
      return true;
    default: break;
  }
  const Uint16 u = k.keysym.unicode;
  if (u < 32 || u > 126) return false;
  typed += static_cast<char>(u);
  return true;
}

void handleKey(const SDL_KeyboardEvent& k, int down) {
  if (down && textMode && typeKey(k)) return;
  // F11 and Alt+Enter switch full screen and press nothing. Enter's release
  // still goes to B below, so B cannot stick when Alt came in between.
  if (k.keysym.sym == SDLK_F11) {
    if (down) toggleFullscreen();
    return;
  }
  if (k.keysym.sym == SDLK_F12) {
    if (down) displayRequestScreenshot();
    return;
  }
  if (down && k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT)) {
    toggleFullscreen();
    return;
  }
  const Source src = source(SRC_KEY, 0, k.keysym.sym);
  for (const pcKey& m : pcKeyMap)
    if (m.key == k.keysym.sym) {
      if (down)
        press(m.ctrl, src);
      else
        release(m.ctrl, src);
    }
}

// ------------------------------------------------------------ joysticks

void handleHandheld(int hw, int down) {
  const Source src = source(SRC_HANDHELD, 0, hw);
  auto set = [&](int ctrl) { down ? press(ctrl, src) : release(ctrl, src); };
  for (int c = 0; c < CTRL_NUM; ++c)
    if (button[c].button == hw) set(c);
  // The handheld's diagonal buttons hold two directions each.
  switch (hw) {
    case BTN_UP_LEFT: set(CTRL_UP); set(CTRL_LEFT); break;
    case BTN_UP_RIGHT: set(CTRL_UP); set(CTRL_RIGHT); break;
    case BTN_DOWN_LEFT: set(CTRL_DOWN); set(CTRL_LEFT); break;
    case BTN_DOWN_RIGHT: set(CTRL_DOWN); set(CTRL_RIGHT); break;
    default: break;
  }
}

void handlePadButton(int device, int padButton, int down) {
  const Source src = source(SRC_PAD, device, padButton);
  for (int c = 0; c < CTRL_NUM; ++c)
    if (padLayout[c] == padButton) down ? press(c, src) : release(c, src);
}

constexpr int dirCtrl[4] = {CTRL_UP, CTRL_DOWN, CTRL_LEFT, CTRL_RIGHT};

// Moves one set of four directions (bit d = dirCtrl[d]) to a new set:
// releases first, so a direction that stays is neither released nor pressed
// again and keeps its hold time.
void moveDirections(unsigned& held, unsigned now, SourceKind kind, int device, int base) {
  for (int d = 0; d < 4; ++d)
    if ((held & ~now) & (1u << d)) release(dirCtrl[d], source(kind, device, base + d));
  for (int d = 0; d < 4; ++d)
    if ((now & ~held) & (1u << d)) press(dirCtrl[d], source(kind, device, base + d));
  held = now;
}

// The straight directions a stick position holds: a diagonal holds both of
// its directions, so moving between a direction and a diagonal that shares
// it keeps that direction held.
unsigned stickDirections(int x, int y) {
  const unsigned bits = inputAnalogDirections(x, y);
  auto any = [bits](std::initializer_list<int> hw) {
    for (int h : hw)
      if (bits & (1u << h)) return true;
    return false;
  };
  unsigned dirs = 0;
  if (any({BTN_UP, BTN_UP_LEFT, BTN_UP_RIGHT})) dirs |= 1u << 0;
  if (any({BTN_DOWN, BTN_DOWN_LEFT, BTN_DOWN_RIGHT})) dirs |= 1u << 1;
  if (any({BTN_LEFT, BTN_UP_LEFT, BTN_DOWN_LEFT})) dirs |= 1u << 2;
  if (any({BTN_RIGHT, BTN_UP_RIGHT, BTN_DOWN_RIGHT})) dirs |= 1u << 3;
  return dirs;
}

struct stickType {
  int x = 0, y = 0;
  unsigned held = 0;  // directions this stick holds
};
std::map<int, stickType> sticks;    // by device
std::map<int, unsigned> hats;       // by device * 256 + hat: directions held

void moveStick(int device, int x, int y) {
  stickType& s = sticks[device];
  s.x = x;
  s.y = y;
  moveDirections(s.held, stickDirections(x, y), SRC_STICK, device, 0);
}

void handleHat(int device, int hat, Uint8 value) {
  unsigned now = 0;
  if (value & SDL_HAT_UP) now |= 1u << 0;
  if (value & SDL_HAT_DOWN) now |= 1u << 1;
  if (value & SDL_HAT_LEFT) now |= 1u << 2;
  if (value & SDL_HAT_RIGHT) now |= 1u << 3;
  moveDirections(hats[device * 256 + hat], now, SRC_HAT, device, hat * 4);
}

#ifdef __EMSCRIPTEN__
// Browsers number the buttons of a pad they know in one standard way: the
// face buttons and the shoulders as the desktop's pads do, then the
// triggers (6, 7), Back (8), Start (9), the sticks' buttons and the cross
// (12 up, 13 down, 14 left, 15 right), which a desktop pad reports as a hat.
std::map<int, bool> standardPads;  // by device: numbered the standard way
std::map<int, Uint8> padCross;     // by device: the cross's buttons held, as a hat

bool browserPadIsStandard(int device) {
  return EM_ASM_INT({
           var pads = navigator.getGamepads ? navigator.getGamepads() : [];
           return pads[$0] && pads[$0].mapping == 'standard' ? 1 : 0;
         },
                    device) != 0;
}

// The pads the browser lists. It lists a pad only once one of its buttons
// has been pressed on the page, so there pads come after start-up.
int browserPadCount() {
  return EM_ASM_INT({
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var n = 0;
    for (var i = 0; i < pads.length; i++)
      if (pads[i]) n++;
    return n;
  });
}

void handleBrowserPadButton(int device, int padButton, int down) {
  if (!standardPads[device]) {
    handlePadButton(device, padButton, down);
    return;
  }
  if (padButton >= 12 && padButton <= 15) {
    static constexpr Uint8 crossBit[4] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};
    Uint8& cross = padCross[device];
    cross = static_cast<Uint8>(down ? cross | crossBit[padButton - 12] : cross & ~crossBit[padButton - 12]);
    handleHat(device, 0, cross);
    return;
  }
  // Back and Start where the desktop has them; the triggers out of their way.
  const int desktop = padButton == 8 ? 6 : padButton == 9 ? 7 : padButton == 6 || padButton == 7 ? padButton + 14 : padButton;
  handlePadButton(device, desktop, down);
}
#endif

std::vector<SDL_Joystick*> pads;
bool padsWatched = false;
std::string padWatchDir = "/dev/input";
struct timespec padWatchStamp {};
bool padWatchSeen = false;  // the directory existed at the last look
int padWatchClock = 0;      // milliseconds until the next look
constexpr int PAD_WATCH_MS = 1000;

void closePads() {
  for (SDL_Joystick* j : pads) SDL_JoystickClose(j);
  pads.clear();
  joy0 = nullptr;
  // Their buttons may never send a release now.
  releaseSources([](Source s) {
    const SourceKind k = kindOf(s);
    return k == SRC_PAD || k == SRC_HAT || (k == SRC_STICK && deviceOf(s) != INPUT_HANDHELD_DEVICE);
  });
  for (auto it = sticks.begin(); it != sticks.end();)
    it = it->first == INPUT_HANDHELD_DEVICE ? std::next(it) : sticks.erase(it);
  hats.clear();
#ifdef __EMSCRIPTEN__
  standardPads.clear();
  padCross.clear();
#endif
}

void openPads() {
  const int n = std::min(SDL_NumJoysticks(), INPUT_HANDHELD_DEVICE);
  for (int i = 0; i < n; ++i) {
    SDL_Joystick* j = SDL_JoystickOpen(i);
    if (!j) continue;
    if (!joy0) joy0 = j;
    pads.push_back(j);
#ifdef __EMSCRIPTEN__
    standardPads[i] = browserPadIsStandard(i);
#endif
    const char* name = SDL_JoystickName(i);
    std::printf("Game pad %d: %s\n", i, name ? name : "(no name)");
  }
  if (n > 0) SDL_JoystickEventState(SDL_ENABLE);
}

bool padWatchLook(struct timespec& stamp) {
  struct stat st {};
  if (stat(padWatchDir.c_str(), &st) != 0) return false;
  stamp = st.st_mtim;
  return true;
}

// SDL 1.2 counts the pads once, when its joystick subsystem starts: a pad
// plugged in later shows up only after a restart of it. The system adds and
// removes device files when pads come and go, so restart only then.
void watchPads() {
  if (!padsWatched) return;
  padWatchClock -= getTicks();
  if (padWatchClock > 0) return;
  padWatchClock = PAD_WATCH_MS;
#ifdef __EMSCRIPTEN__
  if (browserPadCount() == static_cast<int>(pads.size())) return;
  closePads();
  openPads();
  std::printf("Game pads: %zu\n", pads.size());
  return;
#endif
  struct timespec stamp {};
  const bool seen = padWatchLook(stamp);
  if (seen == padWatchSeen &&
      (!seen || (stamp.tv_sec == padWatchStamp.tv_sec && stamp.tv_nsec == padWatchStamp.tv_nsec)))
    return;
  padWatchSeen = seen;
  padWatchStamp = stamp;
  const size_t before = pads.size();
  closePads();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) openPads();
  if (pads.size() != before) std::printf("Game pads: %zu\n", pads.size());
}

// ------------------------------------------------------------ focus

bool focused = true;
bool focusLossPending = false;  // lost, not yet answered by a pause
bool pauseOnFocusLoss = false;

void handleActive(const SDL_ActiveEvent& a) {
  if (!(a.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))) return;  // the mouse only
  if (a.gain) {
    focused = true;
    focusLossPending = false;
    return;
  }
  if (!focused) return;  // minimised after losing focus: one loss
  focused = false;
  focusLossPending = true;
  // Keys held now send no release to an unfocused window.
  releaseSources([](Source) { return true; });
  for (auto& s : sticks) s.second.held = 0;
  for (auto& h : hats) h.second = 0;
}
}  // namespace

void inputDefaultKeyMap() { pcKeyMap.assign(std::begin(defaultKeyMap), std::end(defaultKeyMap)); }

SDLKey inputKeyByName(const std::string& name) {
  if (name.empty()) return SDLK_UNKNOWN;
  for (int k = SDLK_UNKNOWN + 1; k < SDLK_LAST; ++k) {
    const char* n = SDL_GetKeyName(static_cast<SDLKey>(k));
    if (n && name == n) return static_cast<SDLKey>(k);
  }
  return SDLK_UNKNOWN;
}

int inputSetKey(int ctrl, SDLKey key) {
  if (ctrl < 0 || ctrl >= CTRL_NUM || key == SDLK_UNKNOWN) return -1;
  for (const pcKey& m : pcKeyMap)
    if (m.key == key && m.ctrl != ctrl) return m.ctrl;
  pcKeyMap.erase(std::remove_if(pcKeyMap.begin(), pcKeyMap.end(), [ctrl](const pcKey& m) { return m.ctrl == ctrl; }),
                 pcKeyMap.end());
  pcKeyMap.push_back(pcKey{key, ctrl});
  return ctrl;
}

std::vector<std::string> inputKeyNames(int ctrl) {
  std::vector<std::string> names;
  for (const pcKey& m : pcKeyMap) {
    if (m.ctrl != ctrl) continue;
    std::string n = shortKeyName(m.key);
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  }
  return names;
}

std::string inputPromptName(int ctrl) {
  if (!valid(ctrl)) return "";
  std::vector<SDLKey> now, defaults;
  for (const pcKey& m : pcKeyMap)
    if (m.ctrl == ctrl) now.push_back(m.key);
  for (const pcKey& m : defaultKeyMap)
    if (m.ctrl == ctrl) defaults.push_back(m.key);
  if (now.empty() || now == defaults) {
    // "HELP1" reads as "Help1", as the handheld's case prints it.
    std::string n = ctrlTable[ctrl].name;
    for (std::size_t i = 1; i < n.size(); ++i)
      if (n[i] >= 'A' && n[i] <= 'Z') n[i] = static_cast<char>(n[i] - 'A' + 'a');
    return n;
  }
  // Short and capitalised, for a prompt line: "left shift" is "LShift".
  std::string n = shortKeyName(now.front());
  static const std::pair<const char*, const char*> shorter[] = {
      {"page up", "PgUp"}, {"page down", "PgDn"}, {"caps lock", "Caps"}, {"scroll lock", "ScrLk"},
      {"numlock", "NumLk"}, {"delete", "Del"},    {"insert", "Ins"},     {"compose", "Comp"}};
  for (const auto& s : shorter)
    if (n == s.first) return s.second;
  for (const char* side : {"left ", "right "}) {
    const std::string pre = side;
    if (n.compare(0, pre.size(), pre) == 0 && n.size() > pre.size()) {
      std::string rest = n.substr(pre.size());
      rest[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
      return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(pre[0])))) + rest;
    }
  }
  if (!n.empty()) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  return n;
}

void initControls() {
  for (int i = 0; i < CTRL_NUM; ++i) {
    button[i] = buttonType{};
    button[i].button = ctrlTable[i].handheld;
  }
  padLayout = defaultPadLayout();
  sticks.clear();
  hats.clear();
  virtualX = virtualY = 0;
  focused = true;
  focusLossPending = false;
}

int runControls() {
  for (buttonType& b : button) {
    b.pressedNow = false;
    if (b.releaseDue) {
      b.releaseDue = false;
      b.state = 0;
      b.time = 0;
    }
    if (b.state) b.time += getTicks();
  }

  watchPads();
  inputUpdateAnalog();

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN: handleKey(e.key, 1); break;
      case SDL_KEYUP: handleKey(e.key, 0); break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP: {
        const int down = e.type == SDL_JOYBUTTONDOWN;
        if (e.jbutton.which == INPUT_HANDHELD_DEVICE)
          handleHandheld(e.jbutton.button, down);
        else
#ifdef __EMSCRIPTEN__
          handleBrowserPadButton(e.jbutton.which, e.jbutton.button, down);
#else
          handlePadButton(e.jbutton.which, e.jbutton.button, down);
#endif
        break;
      }
      case SDL_JOYHATMOTION: handleHat(e.jhat.which, e.jhat.hat, e.jhat.value); break;
      case SDL_JOYAXISMOTION:
        if (e.jaxis.axis <= 1) {
          const stickType& s = sticks[e.jaxis.which];
          moveStick(e.jaxis.which, e.jaxis.axis == 0 ? e.jaxis.value : s.x,
                    e.jaxis.axis == 1 ? e.jaxis.value : s.y);
        }
        break;
      case SDL_ACTIVEEVENT: handleActive(e.active); break;
#ifdef __EMSCRIPTEN__
      // The browser's SDL tells of the page's focus as a window event.
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          SDL_ActiveEvent a{};
          a.gain = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          a.state = SDL_APPINPUTFOCUS;
          handleActive(a);
        }
        break;
#endif
      case SDL_QUIT:
        if (listener) listener(-1, 1);
        return 1;  // later events stay queued
      default: break;
    }
  }
  if (focusLossPending && pauseOnFocusLoss) {
    focusLossPending = false;
    const Source src = source(SRC_FOCUS, 0, 0);
    press(CTRL_HELP1, src);
    release(CTRL_HELP1, src);
  }
  return 0;
}

bool inputQuitPending() {
#ifdef __EMSCRIPTEN__
  // A page is closed by the browser, never through the game's queue.
  return false;
#endif
  SDL_PumpEvents();
  SDL_Event e;
  return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}

int getButton(int btn) { return valid(btn) ? button[btn].state : 0; }
int getBtnTime(int btn) { return valid(btn) ? button[btn].time : 0; }

void resetBtn(int btn) {
  if (!valid(btn)) return;
  button[btn].state = 0;
  button[btn].time = 0;
}

void resetBtnTimer(int btn) {
  if (valid(btn)) button[btn].time = 0;
}

void resetBtnAll() {
  for (int i = 0; i < CTRL_NUM; ++i) resetBtn(i);
}

unsigned inputAnalogDirections(int x, int y) {
  constexpr int straight = 16384;
  constexpr int diagonal = 11585;  // straight * cos 45deg: same radius
  unsigned set = 0;
  if (x < -straight) set |= 1u << BTN_LEFT;
  if (x > straight) set |= 1u << BTN_RIGHT;
  if (y < -straight) set |= 1u << BTN_UP;
  if (y > straight) set |= 1u << BTN_DOWN;
  if (x > diagonal && y < -diagonal) set |= 1u << BTN_UP_RIGHT;
  if (x > diagonal && y > diagonal) set |= 1u << BTN_DOWN_RIGHT;
  if (x < -diagonal && y > diagonal) set |= 1u << BTN_DOWN_LEFT;
  if (x < -diagonal && y < -diagonal) set |= 1u << BTN_UP_LEFT;
  return set;
}

void inputSetListener(inputListener l) { listener = l; }
void inputSetVolumeKeyHook(void (*hook)()) { volumeKeyHook = hook; }

void inputSetTextMode(bool on) {
  if (on == textMode) return;
  textMode = on;
  typed.clear();
  // The system translates keys into characters only while someone reads them.
  SDL_EnableUNICODE(on ? 1 : 0);
}

bool inputTextMode() { return textMode; }

std::string inputTakeText() {
  std::string out;
  out.swap(typed);
  return out;
}

void inputSetVirtualStick(int x, int y) {
  virtualX = x;
  virtualY = y;
}

void inputUpdateAnalog() {
  const stickType& s = sticks[INPUT_HANDHELD_DEVICE];
  if (s.x != virtualX || s.y != virtualY) moveStick(INPUT_HANDHELD_DEVICE, virtualX, virtualY);
}

void inputPushAnalogEvent(int btn, int pressed) {
  SDL_Event e{};
  e.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.type = e.type;
  e.jbutton.which = INPUT_HANDHELD_DEVICE;
  e.jbutton.button = static_cast<Uint8>(btn);
  e.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

std::string inputCtrlName(int ctrl) { return valid(ctrl) ? ctrlTable[ctrl].name : ""; }

int inputCtrlByName(const std::string& name) {
  for (int c = 0; c < CTRL_NUM; ++c)
    if (name == ctrlTable[c].name) return c;
  return -1;
}

int inputHandheldButton(int ctrl) { return valid(ctrl) ? ctrlTable[ctrl].handheld : -1; }

int inputPadButton(int ctrl) { return valid(ctrl) ? padLayout[ctrl] : -1; }

void inputSetPadButton(int ctrl, int padButton) {
  if (!valid(ctrl)) return;
  // A button that changes its meaning must not stay held under the old one.
  releaseSources([](Source s) { return kindOf(s) == SRC_PAD; });
  padLayout[ctrl] = padButton;
}

void inputDefaultPadLayout() {
  releaseSources([](Source s) { return kindOf(s) == SRC_PAD; });
  padLayout = defaultPadLayout();
}

int inputOpenPads() {
  closePads();
  openPads();
  padsWatched = true;
  padWatchSeen = padWatchLook(padWatchStamp);
  padWatchClock = PAD_WATCH_MS;
  return static_cast<int>(pads.size());
}

int inputPadCount() { return static_cast<int>(pads.size()); }

void inputSetPadWatchDir(const std::string& dir) {
  padWatchDir = dir;
  padWatchSeen = padWatchLook(padWatchStamp);
}

void inputSetPauseOnFocusLoss(bool on) { pauseOnFocusLoss = on; }
bool inputFocused() { return focused; }
