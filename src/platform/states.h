// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Top-level states of the main loop. Each handler (runGame, runMenu,
// runEditor) draws a whole frame and returns the state for the next one.
constexpr int STATEPLAY = 0;
constexpr int STATEMENU = 1;
constexpr int STATEEDIT = 2;
constexpr int STATEQUIT = 3;
