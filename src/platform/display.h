// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

struct Surface;

// The game's window on a desktop: which size it opens at, full screen on and
// off, and F12 screenshots with the notice that says where they went.

// The largest whole multiple of 320x240 that fits a desktop of w x h with a
// tenth of it to spare for the window's frame and the desktop's panels;
// at least 1.
int displayFitScale(int desktopW, int desktopH);

// Told the scale and full-screen state whenever the player changes them
// (main remembers them in desktop.ini).
using displayRememberHook = void (*)(int scale, bool fullscreen);

// Set up by main: the window's scale and full-screen state as opened, where
// F12 saves, and who remembers changes (null for headless and tool runs,
// which must not change the player's window); the hook is called once here.
void displayInit(const std::string& shotDir, int scale, bool fullscreen,
                 displayRememberHook remember);
// Sets the video mode and makes the screen every module draws on: the game's
// own 320x240 picture (platform/surface). With present false (headless and
// dummy-driver runs) frames are never shown, only drawn; screenshots read the
// picture all the same. Null when no video mode can be set.
Surface* displayOpen(bool fullscreen, bool present);
// The screen displayOpen made (null before it): what reaches the player.
Surface* displayScreen();
// Shows the frame drawn on the screen in the window: the one place a frame
// goes to SDL, converted once. Does nothing when frames are not shown.
void displayPresent(const Surface* screen);
// F11 and Alt+Enter. Coming back from full screen the window gets the size it
// had before.
void displayToggleFullscreen();
bool displayFullscreen();
// A desktop window (not a headless or tool run): the options offer its
// scale and full screen.
bool displayOnDesktop();
// The window's scale, and the largest one the desktop has room for (main
// tells it at start-up). A new scale is remembered for the next start:
// the window cannot change its size under a running game.
int displayScale();
int displayMaxScale();
void displaySetMaxScale(int scale);
void displaySetScale(int scale);
// F12 asks for a screenshot; the main loop takes it once the frame is drawn,
// before the frame counter and the notice are put over it.
void displayRequestScreenshot();
// Takes the screenshot asked for, if any: a new PNG under shotDir, its path
// printed and shown in a short notice. Returns the path, "" when none was
// taken.
std::string displayTakeScreenshot(Surface* screen);
// The notice to draw over this frame ("" when none). Called once per frame:
// a notice shows for two seconds.
std::string displayNotice();
