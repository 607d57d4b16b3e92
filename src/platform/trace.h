// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's step-by-step traces ("packSet(); Stats loaded."): for whoever
// looks into the start-up or a pack, not for a player, whose terminal gets
// one line per fact. They are printed with --verbose or TAVRICK_DEBUG=1.

// On once --verbose asks for it; otherwise as TAVRICK_DEBUG says ("1": on).
bool traceOn();
void traceSetOn(bool on);
// printf to standard output while traces are on.
void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
