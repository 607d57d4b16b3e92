// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one character map of boards drawn as text in the tests. One
// character per cell:
//   .  empty          1-9  brick kinds 1-9, 0 kind 10
//   V  vertical mover H    horizontal mover
//   <  one-way left   >    one-way right
//   G  glue           #    wall
// '*' stands for a reserved cell when a board is drawn back.

#include "core/board.h"

namespace boardtext {

// The object code of a drawing's character; -1 for a character not in the map.
inline int codeOf(char c) {
  switch (c) {
    case '.': return 0;
    case '0': return 10;
    case 'V': return MOVERVERT;
    case 'H': return MOVERHORIZ;
    case '<': return ONEWAYLEFT;
    case '>': return ONEWAYRIGHT;
    case 'G': return GLUE;
    case '#': return STDWALL;
    default: break;
  }
  if (c >= '1' && c <= '9') return c - '0';
  return -1;
}

// The character of an object code ('.' for none, '?' for a code not in the map).
inline char charOf(int type) {
  switch (type) {
    case 0: return '.';
    case 10: return '0';
    case MOVERVERT: return 'V';
    case MOVERHORIZ: return 'H';
    case ONEWAYLEFT: return '<';
    case ONEWAYRIGHT: return '>';
    case GLUE: return 'G';
    case STDWALL: return '#';
    case RESERVED: return '*';
    default: break;
  }
  return type >= 1 && type <= 9 ? static_cast<char>('0' + type) : '?';
}

}  // namespace boardtext
