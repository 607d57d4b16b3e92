// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

// Hardware button numbers, as the handheld's joystick reports them. The
// eight directions are produced from the analog stick by this module.
enum {
  BTN_A = 0,
  BTN_X = 1,
  BTN_B = 2,
  BTN_Y = 3,
  BTN_L = 4,
  BTN_R = 5,
  BTN_HOME = 6,
  BTN_HOLD = 7,
  BTN_HELP1 = 8,
  BTN_HELP2 = 9,
  BTN_TACT = 10,
  BTN_UP = 11,
  BTN_DOWN = 12,
  BTN_LEFT = 13,
  BTN_RIGHT = 14,
  BTN_UP_LEFT = 15,
  BTN_UP_RIGHT = 16,
  BTN_DOWN_LEFT = 17,
  BTN_DOWN_RIGHT = 18,
};

// Logical buttons: what every caller of getButton/resetBtn/getBtnTime passes.
enum {
  CTRL_UP = 0,
  CTRL_DOWN = 1,
  CTRL_LEFT = 2,
  CTRL_RIGHT = 3,
  CTRL_Y = 4,
  CTRL_X = 5,
  CTRL_A = 6,
  CTRL_B = 7,
  CTRL_L = 8,
  CTRL_R = 9,
  CTRL_HELP1 = 10,
  CTRL_HELP2 = 11,
  CTRL_AUX1 = 12,
  CTRL_AUX2 = 13,
  CTRL_NUM = 14,
};

// The joystick index of the handheld's own controls. Events from it carry the
// handheld's hardware numbers (BTN_*); replays and tests push theirs there, so
// that a game pad's layout never remaps them. Real pads have indices below it.
constexpr int INPUT_HANDHELD_DEVICE = 255;

// The first game pad opened, or null without one.
extern SDL_Joystick* joy0;

void initControls();
// Once per frame, after frameStart: returns 1 when the system asked to quit.
int runControls();
// Whether a quit request (the window's close button) waits in the queue,
// after fetching what the system has: it stays queued for runControls. The
// frame's wait asks this, so that closing the window ends the game at once.
bool inputQuitPending();
int getButton(int btn);
int getBtnTime(int btn);
// Consumes a press: the button reads released until it is pressed again (by
// any of its sources).
void resetBtn(int btn);
void resetBtnTimer(int btn);
void resetBtnAll();

// Applies the handheld's virtual stick (inputSetVirtualStick); pads report
// their sticks through events.
void inputUpdateAnalog();
// Pushes one button event of the handheld (a hardware number) into the queue.
void inputPushAnalogEvent(int btn, int pressed);

// The set of stick directions (bit n = hardware number n) for axis values x
// and y. Exposed so the thresholds can be checked without a joystick.
unsigned inputAnalogDirections(int x, int y);
// Told about every change that an event makes to a logical button, in the
// order runControls handles them, and with ctrl -1 for a quit request: a
// press when the button goes down (a first source, or a new press after it
// was consumed), a release when its last source lets go. The recorder
// listens here; null switches it off.
using inputListener = void (*)(int ctrl, int state);
void inputSetListener(inputListener listener);
// Called when one of the handheld's volume keys is pressed (its mixer levels
// change under the game's feet); the game gives the mixer its volumes again.
void inputSetVolumeKeyHook(void (*hook)());

// Text mode, for typing a name: keys that type a character (letters,
// digits, punctuation, space) deliver it as text instead of pressing their
// button, Backspace as '\b' and Enter as '\n'. The arrows, Escape and the
// game pad act as always.
void inputSetTextMode(bool on);
bool inputTextMode();
// What was typed since the last call, in order.
std::string inputTakeText();

// The handheld's stick; without a real one it reads centred. For tests and
// tools.
void inputSetVirtualStick(int x, int y);

// The key map: which PC keys drive each logical button. It starts as the
// game's defaults (arrows, B Z Enter Space, A, X, Y, L, R, Esc Backspace,
// Tab `).
void inputDefaultKeyMap();
// SDL's own key names ("b", "space", "left shift"); SDLK_UNKNOWN for a
// name SDL does not know.
SDLKey inputKeyByName(const std::string& name);
// Makes key the one key of ctrl. Returns ctrl when done, the button key
// already drives when that is another one (nothing changes then), -1 for a
// button or key that does not exist.
int inputSetKey(int ctrl, SDLKey key);
// The PC keys that drive a logical button, in the key map's order, by the
// short names the help card shows ("Up", "B", "Enter", "Esc"); a key that
// shares its name with an earlier one (the keypad's Enter) is named once.
std::vector<std::string> inputKeyNames(int ctrl);
// What a prompt on screen calls a button ("Press B"): the handheld's name
// ("B", "Help1") while the key map keeps that button's default keys, whose
// letters match it, or else the short name of the key the player gave it
// (key.B=n in desktop.ini: "N").
std::string inputPromptName(int ctrl);
// The keys the window itself answers, outside the key map.
constexpr const char* INPUT_FULLSCREEN_KEYS = "F11 Alt+Enter";
constexpr const char* INPUT_SCREENSHOT_KEYS = "F12";

// The logical buttons by name ("UP", "B", "HELP1", ...): "" and -1 when
// unknown. The handheld's hardware number that drives a logical button.
std::string inputCtrlName(int ctrl);
int inputCtrlByName(const std::string& name);
int inputHandheldButton(int ctrl);

// Game pads. The layout says which pad button drives each logical button
// (-1: none); it starts as the common Xbox-style layout.
int inputPadButton(int ctrl);
void inputSetPadButton(int ctrl, int padButton);
void inputDefaultPadLayout();
// Opens every pad present and from then on watches for pads plugged in or
// pulled out (SDL 1.2 has no such events: the joystick subsystem is started
// again when the system's device directory changes). Returns the number open.
int inputOpenPads();
int inputPadCount();
// The directory watched for pads coming and going (tests point it elsewhere).
void inputSetPadWatchDir(const std::string& dir);

// Window focus. Losing it releases every held button; while a level is being
// played (the main loop says so before runControls) it also acts as one press
// of Help1, the pause. A loss while that is off is kept until focus returns,
// so a level that starts without focus pauses at once.
void inputSetPauseOnFocusLoss(bool on);
bool inputFocused();
