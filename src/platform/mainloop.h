// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Who calls the main loop's frame. On the desktop the program does, in a
// plain loop; in a browser the page does, once per browser frame, because a
// page must hand control back to the browser between frames. The game runs
// the same frame function either way.

// One pass of the main loop: returns false once the run is over.
using mainFrameFn = bool (*)(void* arg);
// What to do when the frames have ended (the run's exit status).
using mainEndFn = int (*)(void* arg);

// Runs frame(arg) until it returns false, then end(arg). On the desktop this
// returns end's status; in a browser it returns at once and the browser
// calls the frames, the end's status going to the page.
int mainLoopRun(mainFrameFn frame, mainEndFn end, void* arg);

// Whether a browser calls the frames.
#ifdef __EMSCRIPTEN__
constexpr bool MAINLOOP_IN_BROWSER = true;
#else
constexpr bool MAINLOOP_IN_BROWSER = false;
#endif

// Runs fn once the first frame is on the screen: in a browser at the start
// of its second frame, so that slow work (the browser's audio takes a long
// moment to set up) does not hold back the first picture; on the desktop at
// once.
void mainLoopAfterFirstFrame(void (*fn)());
