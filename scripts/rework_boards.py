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

# A gate hands a brick to a ledge, and the ledge's end is a second gate
# into a closed room: the first relay, with a wrong way off the ledge.
BOARDS['relay'] = dict(rows=[
    '...........',
    '#?.?#......',
    '#####......',
    '...........',
    '.....?.?.?.',
    '.....#####.',
    '...........',
    '...........',
    '...........',
    '?.?.?.?..?.',
    '##.########'], tele=[(2, 10, 8, 3), (4, 4, 2, 1)], kinds=[2, 2], par=(4, 7), dead=0.1,
    needs=['teleport'], lose=False)
# A trapdoor in the middle of the floor: whatever walks over it falls to
# the high shelf on the far side, so no brick crosses the floor on foot.
BOARDS['moat'] = dict(rows=[
    '...........',
    '...........',
    '.?.?.?.....',
    '.#####.....',
    '...........',
    '......?.?.?',
    '......#####',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '#####.#####'], tele=[(5, 10, 3, 1)], kinds=[3, 2, 2], par=(6, 10), dead=0.4, needs=['teleport'])
# A brick glued in the middle of the floor is one of three: its two twins
# must stop one cell apart around it, or the first to touch it strands the
# last.
BOARDS['anchor'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '.1?.?.?.?1.',
    '.#########.',
    '...........',
    '...........',
    '...........',
    '...........',
    '..?.?1?.?..',
    '#####G#####'], kinds=[2, 2], par=(6, 11), dead=0.6, needs=['glue'])
# A closed room whose floor has a trapdoor: whatever walks over it comes
# out on the high shelf at the far end, so no brick crosses on foot.
BOARDS['trapdoor7'] = dict(rows=[
    '###########',
    '###########',
    '###########',
    '#.........#',
    '#.?.?.....#',
    '#.###.....#',
    '#.........#',
    '#.....?.?.#',
    '#.....###.#',
    '#?.?.?.?.?#',
    '#####.#####'], tele=[(5, 10, 3, 3)], kinds=[3, 2, 2], par=(5, 9), dead=0.35, needs=['teleport'])
BOARDS['trapdoor7b'] = dict(rows=[
    '###########',
    '###########',
    '###########',
    '#.........#',
    '#.?.?..?.?#',
    '#.###..####',
    '#.........#',
    '#.........#',
    '#.........#',
    '#?.?.?.?.?#',
    '###.###.###'], tele=[(3, 10, 8, 3), (7, 10, 2, 3)], kinds=[2, 2, 2], par=(5, 9), dead=0.35, needs=['teleport'])
# A heart glued to the floor is one of three: a twin that reaches it alone
# takes it away and strands the third, so one twin waits a cell away and
# the other drops into the gap, meeting both at once. Level 21, "Keystone",
# came from this board (the two high shelves, which nothing used, taken out).
BOARDS['keystone'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '?.?.?...?.?',
    '####.....##',
    '...........',
    '......?.?..',
    '......###..',
    '...........',
    '?.?.?1?.?.?',
    '#####G#####'], more=[1, 1], kinds=[2], par=(8, 12), dead=0.8, needs=['glue'])
