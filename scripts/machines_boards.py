# SPDX-License-Identifier: GPL-3.0-or-later
# Boards drawn for the reworked Machines levels, for scripts/levelsearch.py.
BOARDS = {}

# The opener of the belt: a belt on the floor runs into a pit, so the brick
# it takes must be the one whose twin waits there.
BOARDS['belt1'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '.?.?.?.....',
    '.#####.?.?.',
    '...?.>>>>..',
    '###########'], kinds=[2, 2], par=(2, 4), dead=0.2, needs=['oneway'])
BOARDS['belt1b'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '..?.?......',
    '..###......',
    '.........?.',
    '.?.?<<<<.##',
    '########.##'], kinds=[2, 2], par=(2, 4), dead=0.2, needs=['oneway'])
# The opener of the lift: it brings a brick down from the high shelf.
BOARDS['lift1'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '..?.?......',
    '..###.#....',
    '.....#.....',
    '...........',
    '...........',
    '.?.?...?.?.',
    '.###.#.###.',
    '#####L#####'], kinds=[2, 2], par=(2, 5), dead=0.2, needs=['lift'])
BOARDS['lift1b'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '....#......',
    '.?.?.......',
    '.###.#.?.?.',
    '.....#.###.',
    '...........',
    '...........',
    '.?.?.?.....',
    '####L######'], kinds=[2, 2], par=(2, 5), dead=0.2, needs=['lift'])
# The opener of the platform: it runs under a shelf, so a brick pushed off
# rides wherever the platform takes it.
BOARDS['plat1'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '.?.?...?.?.',
    '.###...###.',
    '...........',
    '#?..P....?#',
    '###########'], kinds=[2, 2], par=(2, 5), dead=0.2, needs=['platform'])
BOARDS['plat1b'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '?.?........',
    '###P.....?.',
    '###......##',
    '###......##',
    '###########'], kinds=[2, 2], par=(2, 5), dead=0.2, needs=['platform'])
