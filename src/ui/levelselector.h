// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview of a level on the level choice and before a level: the
// level's picture (drawn by the board renderer when the pack was made) in a
// frame, and under it its number, name, author and time limit.

#include <SDL.h>

#include "platform/surface.h"

#include <cstdint>
#include <string>
#include <vector>

struct levelRecord_t;

// Shows level l of the current pack (0..n, n being the pack's completion
// entry) in colour with its time limit (stats 1) or greyed without it
// (stats 0). The completion entry shows its picture alone, always in colour.
void levelSelector(Surface* screen, int l, int stats);
// Where the preview goes, and the line under it where the texts start.
constexpr int PREVIEW_X = 105;
constexpr int PREVIEW_Y = 46;
constexpr int PREVIEW_SIZE = 110;
// Draws the top-left 110x110 pixels of img solid at (PREVIEW_X, PREVIEW_Y),
// inside a one-pixel frame; grey when stats is 0.
void drawPreviewImg(Surface* screen, Surface* img, int stats);
// Forgets the loaded preview, so that the next levelSelector loads afresh.
void resetLevelSelector();

// The texts the selector writes for a level: "Time m:ss" of a time limit in
// seconds, and the grey a preview pixel becomes in the locked view.
std::string levelSelectorTimeText(int seconds);
uint16_t levelSelectorGrey(uint16_t px);
// The lines beside a level's preview: its par first ("Par -" when the level
// gives none), then whether the player solved it and in how few pushes, and
// a mark when that is at par (atPar tells the frame to turn gold).
std::vector<std::string> levelSelectorRecordTexts(int par, const levelRecord_t& rec, bool& atPar);
