# SPDX-License-Identifier: GPL-3.0-or-later
# Boards drawn for the reworked Machines levels, for scripts/levelsearch.py.
BOARDS = {}

# Rides over a row of slots: each brick is dropped off the platform over
# the slot whose top brick is its twin, and a slot filled wrong is lost.
BOARDS['slots'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '??........?',
    '#P........#',
    '#?#?#?#?#?#',
    '#?#?#?#?#?#',
    '###########'], kinds=[3, 2, 2], par=(5, 9), dead=0.6, needs=['platform'])
