#include "platform/input.h"

#include "platform/ticks.h"

SDL_Joystick* joy0 = nullptr;

namespace {
struct buttonType {
  int button = 0;  // hardware number driving this entry
  int state = 0;   // 1 while held
  int time = 0;    // milliseconds held
};

buttonType button[CTRL_NUM];
unsigned buttonsPrev = 0;
int virtualX = 0, virtualY = 0;  // the stick's axes without a joystick

bool valid(int btn) { return btn >= 0 && btn < CTRL_NUM; }

inputListener listener = nullptr;
void (*volumeKeyHook)() = nullptr;

void setEntry(int ctrl, int state) {
  button[ctrl].state = state;
  button[ctrl].time = 0;
  if (listener) listener(ctrl, state);
}

void setByHardware(int hw, int state) {
  for (int i = 0; i < CTRL_NUM; ++i)
    if (button[i].button == hw) setEntry(i, state);
}

// The stick's diagonals drive two straight directions each.
void setDiagonal(int hw, int state) {
  switch (hw) {
    case BTN_UP_LEFT: setEntry(CTRL_UP, state); setEntry(CTRL_LEFT, state); break;
    case BTN_UP_RIGHT: setEntry(CTRL_UP, state); setEntry(CTRL_RIGHT, state); break;
    case BTN_DOWN_LEFT: setEntry(CTRL_DOWN, state); setEntry(CTRL_LEFT, state); break;
    case BTN_DOWN_RIGHT: setEntry(CTRL_DOWN, state); setEntry(CTRL_RIGHT, state); break;
    default: break;
  }
}

// The PC keyboard. Keys listed here act on their logical button only and are
// never also matched by their raw code (Return is 13, which is BTN_LEFT).
// Keys not listed keep the handheld's rule: the key code is matched against
// the hardware numbers, so Backspace is Help1 and Tab is Help2.
struct pcKey {
  SDLKey key;
  int ctrl;
};
constexpr pcKey pcKeyMap[] = {
    {SDLK_UP, CTRL_UP},       {SDLK_DOWN, CTRL_DOWN},    {SDLK_LEFT, CTRL_LEFT},
    {SDLK_RIGHT, CTRL_RIGHT}, {SDLK_z, CTRL_B},          {SDLK_x, CTRL_A},
    {SDLK_s, CTRL_X},         {SDLK_a, CTRL_Y},          {SDLK_q, CTRL_L},
    {SDLK_w, CTRL_R},         {SDLK_RETURN, CTRL_B},     {SDLK_KP_ENTER, CTRL_B},
    {SDLK_ESCAPE, CTRL_HELP1}, {SDLK_BACKQUOTE, CTRL_HELP2},
};

void toggleFullscreen() {
  if (SDL_Surface* s = SDL_GetVideoSurface()) SDL_WM_ToggleFullScreen(s);
}

void handleKey(const SDL_KeyboardEvent& k, int state) {
  // F11 and Alt+Enter switch full screen and press nothing. Enter's release
  // still goes to B below, so B cannot stick when Alt came in between.
  if (k.keysym.sym == SDLK_F11) {
    if (state) toggleFullscreen();
    return;
  }
  if (state && k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT)) {
    toggleFullscreen();
    return;
  }
  for (const pcKey& m : pcKeyMap)
    if (m.key == k.keysym.sym) {
      setEntry(m.ctrl, state);
      return;
    }
  // A key the system cannot name has code 0, which would read as BTN_A.
  if (k.keysym.sym == SDLK_UNKNOWN) return;
  setByHardware(k.keysym.sym, state);
}

void handleJoyButton(int hw, int state) {
  setByHardware(hw, state);
  setDiagonal(hw, state);
  // The handheld's volume keys: whoever listens gives the mixer its volumes again.
  if (state && (hw == 19 || hw == 20) && volumeKeyHook) volumeKeyHook();
}
}  // namespace

void initControls() {
  static constexpr int hardware[CTRL_NUM] = {BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT,
                                             BTN_Y,  BTN_X,    BTN_A,    BTN_B,
                                             BTN_L,  BTN_R,    BTN_HELP1, BTN_HELP2,
                                             19,     20};
  for (int i = 0; i < CTRL_NUM; ++i) button[i].button = hardware[i];
}

int runControls() {
  for (buttonType& b : button)
    if (b.state) b.time += getTicks();

  inputUpdateAnalog();

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN: handleKey(e.key, 1); break;
      case SDL_KEYUP: handleKey(e.key, 0); break;
      case SDL_JOYBUTTONDOWN: handleJoyButton(e.jbutton.button, 1); break;
      case SDL_JOYBUTTONUP: handleJoyButton(e.jbutton.button, 0); break;
      case SDL_QUIT:
        if (listener) listener(-1, 1);
        return 1;  // later events stay queued
      default: break;
    }
  }
  return 0;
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

void inputSetVirtualStick(int x, int y) {
  virtualX = x;
  virtualY = y;
}

void inputUpdateAnalog() {
  int x = virtualX, y = virtualY;
  if (joy0) {
    SDL_JoystickUpdate();
    x = SDL_JoystickGetAxis(joy0, 0);
    y = SDL_JoystickGetAxis(joy0, 1);
  }
  unsigned set = inputAnalogDirections(x, y);
  if (set != buttonsPrev) {
    static constexpr int order[] = {BTN_LEFT,     BTN_RIGHT,      BTN_UP,        BTN_DOWN,
                                    BTN_UP_RIGHT, BTN_DOWN_RIGHT, BTN_DOWN_LEFT, BTN_UP_LEFT};
    for (int hw : order) {
      unsigned bit = 1u << hw;
      if ((set ^ buttonsPrev) & bit) inputPushAnalogEvent(hw, (set & bit) ? 1 : 0);
    }
  }
  buttonsPrev = set;
}

void inputPushAnalogEvent(int btn, int pressed) {
  SDL_Event e{};
  e.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.type = e.type;
  e.jbutton.which = 0;
  e.jbutton.button = static_cast<Uint8>(btn);
  e.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}
