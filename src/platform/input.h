#pragma once
#include <SDL.h>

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

// Joystick 0, opened at start-up; null without one. The stick is read from it.
extern SDL_Joystick* joy0;

void initControls();
// Once per frame, after frameStart: returns 1 when the system asked to quit.
int runControls();
int getButton(int btn);
int getBtnTime(int btn);
// Consumes a press: the button reads released until it is pressed again.
void resetBtn(int btn);
void resetBtnTimer(int btn);
void resetBtnAll();

// Turns the stick into direction button events pushed into the event queue.
void inputUpdateAnalog();
void inputPushAnalogEvent(int btn, int pressed);

// The set of stick directions (bit n = hardware number n) for axis values x
// and y. Exposed so the thresholds can be checked without a joystick.
unsigned inputAnalogDirections(int x, int y);
// Told about every change that an event makes to a logical button, in the
// order runControls handles them, and with ctrl -1 for a quit request. The
// recorder listens here; null switches it off.
using inputListener = void (*)(int ctrl, int state);
void inputSetListener(inputListener listener);
// Called when one of the handheld's volume keys is pressed (its mixer levels
// change under the game's feet); the game gives the mixer its volumes again.
void inputSetVolumeKeyHook(void (*hook)());

// Without a joystick the stick reads as centred; tests (and tools) may set
// the axes it reads instead. Ignored while a joystick is open.
void inputSetVirtualStick(int x, int y);
