// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <istream>
#include <string>

// Line helpers shared by every text-file reader (level headers, info.ini,
// settings.ini). Strings grow as needed, so a long line cannot overflow.

// Cuts the text at its first carriage return or line feed.
void stripNewLine(std::string& str);
// Splits buf at the first ch into set (before) and val (after). A line that
// starts with '#' is a comment. Returns 1 on success, 0 otherwise; both
// outputs are emptied first.
int splitVals(char ch, const std::string& buf, std::string& set, std::string& val);
// Position of the last c at positions 1 and up; 0 when there is none.
int charrpos(const std::string& str, char c);
// Reads an int the way C's atoi does: leading blanks, optional sign, digits,
// anything after ignored, 0 when there are no digits. Never overflows.
int lenientInt(const std::string& str);
// Reads a whole decimal number in [lo, hi]: optional sign, digits, nothing
// else (no blanks, no trailing text, no hex). False, with out unchanged,
// for anything else, so a reader can warn and keep its default instead of
// taking a wrapped or half-read value.
bool strictInt(const std::string& str, long long lo, long long hi, long long& out);

// The longest line of info.ini or settings.ini that is kept: a longer one is
// cut there and the rest of it skipped, so a stranger's file cannot make us
// hold one endless line.
constexpr std::size_t TEXT_LINE_MAX = 4096;
// One line up to its line feed (which is not kept), of which at most max
// bytes are kept. False at the end of the input.
bool textReadLine(std::istream& in, std::string& line, std::size_t max = TEXT_LINE_MAX);
