// SPDX-License-Identifier: GPL-3.0-or-later
// The few SDL_mixer calls the browser's SDL lacks, in the forms the game can
// live with there: a song is loaded by the mixer's one loader (which knows
// Ogg Vorbis by its bytes), and since that mixer cannot fade, nothing is
// ever fading: a song that should fade out stops at once.
#include <SDL.h>
#include <SDL_mixer.h>

extern "C" {
Mix_Music* Mix_LoadMUSType_RW(SDL_RWops* rw, Mix_MusicType, int freesrc) {
  Mix_Music* m = Mix_LoadMUS_RW(rw);
  if (freesrc && rw) SDL_FreeRW(rw);
  return m;
}

Mix_Fading Mix_FadingMusic(void) { return MIX_NO_FADING; }
}
