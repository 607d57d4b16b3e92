# SPDX-License-Identifier: GPL-3.0-or-later
# Boards drawn for the reworked levels, for scripts/levelsearch.py.
BOARDS = {
  # Glue in the floor: a brick that steps on it stays, so the right brick
  # must be sent there first.
  'glue21': dict(rows=[
    '...........',
    '...........',
    '..?.?.?.?..',
    '..#######..',
    '...........',
    '.?.?...?.?.',
    '.###...###.',
    '...........',
    '...........',
    '.?.?.?.?.?.',
    '###G###G###'], kinds=[2, 2, 2], par=(6, 13), dead=0.7, needs=['glue']),
  # A pit in the floor is a gate up to a shelf.
  'gate3': dict(rows=[
    '...........',
    '...........',
    '...........',
    '......#?.?.',
    '......#####',
    '...........',
    '...........',
    '.?.?.?.....',
    '.#####.....',
    '?.?.?.?..?.',
    '##.########'], tele=[(2, 10, 8, 2)], kinds=[2, 2], par=(3, 7), dead=0.08, needs=['teleport'], lose=False),
  # Two trapdoors, each up to the far shelf.
  'trapdoor': dict(rows=[
    '...........',
    '.?.?...?.?.',
    '.###...###.',
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '#.#######.#',
    '###########'], tele=[(1, 9, 8, 1), (9, 9, 2, 1)], kinds=[3, 2, 2], par=(6, 10), dead=0.5, needs=['teleport']),
}
