// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
struct Surface;

// Counts the frame and draws the frame rate at the top-left corner.
void drawFPS(Surface* scr);
