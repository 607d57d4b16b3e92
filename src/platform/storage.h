// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where saved files last. On the desktop a file written is on the disk; in a
// browser the player's directories live in memory and are copied to the
// browser's own storage after each save, and read from it at start-up
// before anything else (the page does that before the game starts).

// Called after a file of the player's has been written: makes it last. A
// browser whose storage is blocked or full keeps the save for this visit
// only and says so with a notice.
void storagePersist();
// Called once at start-up: tells the player when saves cannot last.
void storageCheck();
