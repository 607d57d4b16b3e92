#pragma once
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
