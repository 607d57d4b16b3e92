// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether this build may start threads. The browser build has none (a page
// gets threads only with cross-origin isolation, which a plain web server
// does not give), so work that runs beside the game on the desktop runs in
// place there, on the caller's thread.
#ifdef __EMSCRIPTEN__
constexpr bool PLATFORM_THREADS = false;
#else
constexpr bool PLATFORM_THREADS = true;
#endif
