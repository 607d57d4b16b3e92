// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random numbers of the stars and the credits: the very sequence the C
// library's rand() gives on Debian (glibc, never seeded) on every platform,
// so that the browser build, whose C library draws other numbers, shows the
// same skies as the desktop, frame for frame.

// The next number, 0 to 2^31 - 1.
int gfxRand();
// Starts the sequence again from its beginning (for tests).
void gfxRandReset();
