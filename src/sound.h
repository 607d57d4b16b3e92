#pragma once
// Sound effects and music. (Placeholder effect half: the sound module proper
// replaces the bodies; callers rely only on these declarations.)

// Effect slots, named by their file stem.
enum {
  SND_MENUMOVE = 0,
  SND_MENUCLICK = 1,
  SND_CLICK = 2,
  SND_BRICKMOVE = 3,
  SND_BRICKBREAK = 5,
  SND_BRICKGRAB = 6,
  SND_SCORETICK = 7,
  SND_ROCKETBOOM = 8,
  SND_ROCKETLAUNCH = 9,
  SND_COUNTDOWN = 10,
  SND_START = 11,
  SND_TIMEOUT = 12,
  SND_VICTORY = 13,
  SND_ONEWAYMOVE = 14,
  SND_TELEPORTED = 15,
  SND_NUMSLOTS = 16,
};

// Plays a slot once, panned by the screen x position (0-320).
void sndPlay(int sample, int posX);
// Like sndPlay, but at most once per 50 ms of the game's clock for each slot.
void sndPlayOnce(int sample, int posX);
// How many times a slot has been started since the program began (tests read
// this to see that an event made its sound exactly once).
int sndPlayedCount(int sample);
