// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/strutil.h"

#include <climits>
#include <cctype>

void stripNewLine(std::string& str) {
  std::string::size_type p = str.find_first_of("\r\n");
  if (p != std::string::npos) str.erase(p);
}

int splitVals(char ch, const std::string& buf, std::string& set, std::string& val) {
  set.clear();
  val.clear();
  // A comment line yields 0 even when it holds ch, with both outputs left empty.
  if (!buf.empty() && buf[0] == '#') return 0;
  std::string::size_type p = buf.find(ch);
  if (p == std::string::npos) return 0;
  set = buf.substr(0, p);
  val = buf.substr(p + 1);
  return 1;
}

int charrpos(const std::string& str, char c) {
  // Starting at the length and stopping before 0 means position 0 is never examined: in "/a" the
  // only '/' is missed and 0 comes back, the same as not found, while "a/b/c" with '/' gives 3.
  for (int i = static_cast<int>(str.size()); i > 0; --i) {
    // Position len is the terminator, which never matches a real character.
    if (i < static_cast<int>(str.size()) && str[i] == c) return i;
  }
  return 0;
}

int lenientInt(const std::string& str) {
  std::string::size_type i = 0;
  while (i < str.size() && std::isspace(static_cast<unsigned char>(str[i]))) ++i;
  bool neg = false;
  if (i < str.size() && (str[i] == '+' || str[i] == '-')) neg = str[i++] == '-';
  long long v = 0;
  while (i < str.size() && std::isdigit(static_cast<unsigned char>(str[i]))) {
    v = v * 10 + (str[i++] - '0');
    // Capping at INT_MAX + 1 keeps a long run of digits from overflowing long long, and lets a
    // sign pick the limit: "99999999999" gives INT_MAX, "-2147483648" gives INT_MIN.
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;  // saturate, keep reading digits
  }
  if (neg) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

bool strictInt(const std::string& str, long long lo, long long hi, long long& out) {
  std::string::size_type i = 0;
  bool neg = false;
  if (i < str.size() && (str[i] == '+' || str[i] == '-')) neg = str[i++] == '-';
  if (i == str.size()) return false;
  // Accumulated as a negative number so that the smallest long long fits too.
  long long v = 0;
  for (; i < str.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(str[i]);
    if (!std::isdigit(c)) return false;
    int d = c - '0';
    // Refuses the digit that would take v below LLONG_MIN, before it is applied.
    if (v < (LLONG_MIN + d) / 10) return false;
    v = v * 10 - d;
  }
  if (!neg) {
    // The negative range reaches one further than the positive, so "9223372036854775808" without a
    // minus sign is refused.
    if (v == LLONG_MIN) return false;
    v = -v;
  }
  // The range is checked only after the whole text parsed, and out is written only on success.
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

bool textReadLine(std::istream& in, std::string& line, std::size_t max) {
  line.clear();
  int c = in.get();
  if (c == EOF) return false;
  // Unlike levelReadLine, a carriage return is kept as part of the line; bytes past max are still
  // read and dropped, so the next call begins at the next line.
  for (; c != EOF && c != '\n'; c = in.get())
    if (line.size() < max) line += static_cast<char>(c);
  return true;
}
