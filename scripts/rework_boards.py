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
# A brick glued to the floor is one of three: a twin that reaches it alone
# takes it away and strands the third, so the third must drop into the gap
# between them and meet both at once.
BOARDS['keystone'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '...........',
    '..?.?.?.?..',
    '..#######..',
    '...........',
    '...........',
    '...........',
    '.?.?.1.?.?.',
    '#####G#####'], more=[1, 1], kinds=[2, 2], par=(6, 12), dead=0.6, needs=['glue'])
BOARDS['keystone2'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '.?.?.?.?.?.',
    '.####.####.',
    '...........',
    '...........',
    '...........',
    '...........',
    '?.?.?1?.?.?',
    '#####G#####'], more=[1, 1], kinds=[2, 2], par=(6, 12), dead=0.6, needs=['glue'])
# A gate hands a brick from the floor to a ledge, and the ledge's far end is
# a second gate into a closed room: what is sent up first decides what the
# room can still take.
BOARDS['relay3'] = dict(rows=[
    '...........',
    '...........',
    '#?.?.#.....',
    '######.....',
    '...........',
    '......?.?..',
    '......####.',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '##.########'], tele=[(2, 10, 9, 5), (5, 5, 2, 2)], kinds=[2, 2], par=(5, 8), dead=0.25,
    needs=['teleport'])
# A gate in the middle of the floor sends whatever steps on it up to the
# shelf; while a brick stands on the gate's exit the gate stays shut, and
# only then can a brick walk across.
BOARDS['doorstop'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '...........',
    '.?.?.......',
    '.####......',
    '...........',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '###########'], tele=[(5, 9, 4, 4)], kinds=[2, 2, 2], par=(6, 10), dead=0.4, needs=['teleport'])
BOARDS['doorstop2'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '......?.?..',
    '......####.',
    '...........',
    '...........',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '#####.#####'], tele=[(5, 10, 6, 3)], kinds=[2, 2, 2], par=(6, 10), dead=0.4, needs=['teleport'])
BOARDS['keystone3'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '...........',
    '...........',
    '.?.?..1?.?.',
    '.###.#####.',
    '...........',
    '...........',
    '1?.?.1.?.?.',
    '#####G#####'], kinds=[2, 2], par=(6, 12), dead=0.6, needs=['glue'])
BOARDS['keystone4'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '..?.?.?.?..',
    '..#######..',
    '?.?...1.?.?',
    '.###.#####.',
    '...........',
    '...........',
    '1?.?.1.?.?.',
    '#####G#####'], kinds=[2], par=(5, 12), dead=0.5, needs=['glue'])
BOARDS['keystone5'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '..?.?.?.?..',
    '..#######..',
    '?.?..1..?.?',
    '.###.#####.',
    '...........',
    '...........',
    '.1?.?1.?.?.',
    '#####G#####'], kinds=[2, 2], par=(5, 12), dead=0.5, needs=['glue'])
# The finale's round: platform, belt, lift and gate in a row, with a glued
# heart at the end of it, and more travellers than the round can carry at
# once.
BOARDS['tour'] = dict(rows=[
    '...........',
    '.......?.?.',
    '.1....#?.?.',
    '.G###3#?.?.',
    '..3.###?.?.',
    '..#.#?.?.?.',
    '1.##..###?.',
    '#.#####.##.',
    '#?.?.?.?.?#',
    '#..P#>>L#?#',
    '###########'], tele=[(7, 7, 2, 2)], kinds=[2, 2], par=(11, 18), dead=0.5,
    needs=['oneway', 'lift', 'platform', 'glue', 'teleport'])
BOARDS['keystone6'] = dict(rows=[
    '...........',
    '.?.?...?.?.',
    '.###...###.',
    '...........',
    '...........',
    '....1......',
    '...#G#.....',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '###########'], more=[1, 1], kinds=[2], par=(5, 12), dead=0.5, needs=['glue'])
BOARDS['doorstop3'] = dict(rows=[
    '...........',
    '...........',
    '...........',
    '......?.?.#',
    '......#####',
    '...........',
    '...........',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '###########'], tele=[(5, 9, 6, 3)], kinds=[2, 2, 2], par=(6, 10), dead=0.4, needs=['teleport'])
