// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/states.h"
#include "audio/sound.h"

struct SDL_Surface;

// Menu screens. The game flow sets some of these when a level ends; the audio
// reads the current one to pick its music. 8 is deliberately left unused.
constexpr int MENUINTRO = 0;
constexpr int MENUNEWGAME = 1;
constexpr int MENUSTARTLEVEL = 2;
constexpr int MENUHELP = 3;
constexpr int MENUGAMEOVER = 4;
constexpr int MENUABOUT = 5;
constexpr int MENUMAIN = 6;
constexpr int MENULEVELDONE = 7;
constexpr int MENUPACKDONE = 9;
constexpr int MENUBYE = 10;
constexpr int MENUEDITOR = 11;
constexpr int MENUPACKS = 12;
constexpr int MENUOPTIONS = 13;
constexpr int MENUHIGHSCORES = 14;
constexpr int MENUENTERNAME = 15;
constexpr int MENUMUSIC = 16;

// Loads the menu pictures. Returns 1; a missing picture is only left out.
int initMenu(SDL_Surface* screen);
// One menu frame; returns the next top-level state.
int runMenu(SDL_Surface* screen);
// Switches screen and resets the cursor and the blink.
void setMenu(int mstate);
int getMenuState();
// What the current menu means for the music (the sound module is told it).
MusicHold menuMusicHold();
void setMenuPosY(int y);
