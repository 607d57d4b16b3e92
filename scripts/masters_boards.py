# SPDX-License-Identifier: GPL-3.0-or-later
# Boards drawn for the Masters pack, for scripts/levelsearch.py.
M = dict(par=(12, 20), dead=0.9)
BOARDS = {
  'm_cups': dict(M, rows=[
    '...........',
    '...........',
    '.#.#...#.#.',
    '.#.#...#.#.',
    '.#.#...#.#.',
    '.###...###.',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '##.#####.##',
    '###########'], tele=[(2, 9, 8, 1), (8, 9, 2, 1)], kinds=[3, 2, 2, 2], needs=['teleport']),
  'm_stairs': dict(rows=[
    '...........',
    '?.?........',
    '###........',
    '...?.?.....',
    '...####....',
    '.......?.?.',
    '.......####',
    '...........',
    '?.?.?.?....',
    '#####.#####',
    '###########'], kinds=[3, 3, 2], par=(12, 20), dead=0.9),
  'm_glue': dict(rows=[
    '...........',
    '...........',
    '.?.?...?.?.',
    '.#G#...#G#.',
    '...........',
    '...........',
    '..?.?.?.?..',
    '..#######..',
    '...........',
    '?.?.......?',
    '###########'], kinds=[3, 2, 2, 2], par=(12, 20), dead=0.9, needs=['glue']),
  'm_belts': dict(rows=[
    '...........',
    '...........',
    '..?.?.?.?..',
    '..>>>#<<<..',
    '...........',
    '...........',
    '?.?.....?.?',
    '###.....###',
    '...........',
    '..?.?.?.?..',
    '###########'], kinds=[3, 3, 2], par=(12, 20), dead=0.9, needs=['oneway']),
  'm_wells': dict(rows=[
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '#.#.###.#.#',
    '#.#.....#.#',
    '#.#.....#.#',
    '#.#.?.?.#.#',
    '#.#.###.#.#',
    '#.#.....#.#',
    '#.#.....#.#',
    '###########'], kinds=[3, 2, 2, 2], par=(12, 20), dead=0.9),
  'm_lift': dict(rows=[
    '...........',
    '...........',
    '.......?.?.',
    '.......###.',
    '?.?.?......',
    '#####......',
    '...........',
    '..?.?......',
    '..###....?.',
    '?.....L###.',
    '###########'], kinds=[3, 2, 2], par=(12, 20), dead=0.9, needs=['lift']),
  'm_gates2': dict(rows=[
    '...........',
    '...........',
    '.?.?.?.?.?.',
    '.#########.',
    '...........',
    '...........',
    '...........',
    '...........',
    '?.?.?.?.?.?',
    '#.#######.#',
    '###########'], tele=[(1, 9, 9, 1), (9, 9, 1, 1)], kinds=[3, 3, 2, 2], par=(12, 20), dead=0.9, needs=['teleport']),
}

# Closed rooms: the solver must measure a hard level in full, so the bricks
# live in small walled spaces where every position can be counted.
BOARDS['m_pillars'] = dict(M, rows=[
    '###########',
    '#.........#',
    '#.........#',
    '#.........#',
    '##???????##',
    '##???????##',
    '##???????##',
    '##???????##',
    '##.#.#.#.##',
    '##.#####.##',
    '###########'], kinds=[3, 3, 2, 2])
BOARDS['m_terraces'] = dict(M, rows=[
    '###########',
    '#.........#',
    '#???......#',
    '####......#',
    '#..???....#',
    '#..####...#',
    '#....???..#',
    '#....####.#',
    '#.......???',
    '#.......###',
    '###########'], kinds=[3, 2, 2, 2])
BOARDS['m_twowells'] = dict(M, rows=[
    '###########',
    '#.........#',
    '#.........#',
    '#???...???#',
    '#???...???#',
    '#???...???#',
    '###.....###',
    '###.....###',
    '###.###.###',
    '###.###.###',
    '###########'], tele=[(3, 9, 8, 1), (7, 9, 2, 1)], kinds=[3, 3, 2, 2], needs=['teleport'])
BOARDS['m_gluepit'] = dict(M, rows=[
    '###########',
    '#.........#',
    '#.........#',
    '#.???.???.#',
    '#.???.???.#',
    '#.#G#.#G#.#',
    '#.........#',
    '#..?????..#',
    '#..#####..#',
    '#.........#',
    '###########'], kinds=[3, 3, 2, 2], needs=['glue'])
# Stacks on pillars with pits between them: a brick pushed off its stack
# drops into a pit for good, so every push is a decision.
BOARDS['m_stacks'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.##.##.###',
    '#.#########',
    '###########'], kinds=[3, 2, 2, 2])
BOARDS['m_stacks2'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '#.........#',
    '#.?.?..?.?#',
    '#.?.?..?.?#',
    '#.?.?..?.?#',
    '#.#.##.#.##',
    '#.#.##.#.##',
    '###########',
    '###########'], kinds=[3, 3, 2, 2])
BOARDS['m_steps'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '#.........#',
    '#??.......#',
    '###??.....#',
    '#..###??..#',
    '#.....###??',
    '#.......###',
    '#.........#',
    '###########'], kinds=[3, 2, 2, 2])
# The stacks again, with glue under two of them: the bottom brick of a
# glued stack never leaves, so its twins must be brought down to it.
BOARDS['m_gluestacks'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###########',
    '#.........#',
    '#.?.?.?.?.#',
    '#.?.?.?.?.#',
    '#.?.?.?.?.#',
    '#.#.G.#.G.#',
    '#.#.#.#.#.#',
    '###########'], kinds=[3, 2, 2, 2], needs=['glue'])
# One pit is a gate up to the top of the far stack: a brick dropped there
# is not lost but put back on top, so the stacks can be re-ordered.
BOARDS['m_shuffle'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.##.##.###',
    '#.#########',
    '###########'], tele=[(4, 8, 9, 5)], kinds=[3, 3, 3, 2], needs=['teleport'])
# A belt along the top of the stacks carries whatever is pushed onto it to
# the far end.
BOARDS['m_beltstacks'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '#.........#',
    '#.?.?.?...#',
    '#.?.?.?...#',
    '#.?.?.?.>>#',
    '#.#.#.#.###',
    '#.#.#.#...#',
    '#.#####...#',
    '###########'], kinds=[3, 2, 2, 2], needs=['oneway'])
# Two closed rooms of stacks; the pit of each is a gate to the top of the
# other room, so a brick changes rooms by falling.
BOARDS['m_tworooms'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '#....#....#',
    '#.?.?#?.?.#',
    '#.?.?#?.?.#',
    '#.?.?#?.?.#',
    '#.#.##.#.##',
    '###########',
    '###########',
    '###########'], tele=[(1, 7, 8, 3), (8, 7, 2, 3)], kinds=[3, 2, 2, 2], needs=['teleport'])
# Glue at the bottom of the pits: a brick pushed into a pit stays there,
# and only a twin dropped onto it takes it away.
BOARDS['m_gluepits'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#G##G##G###',
    '###########',
    '###########'], kinds=[3, 2, 2, 2], needs=['glue'])
# Stacks on a staircase of pillars: a brick pushed off a high stack lands
# on the next one down, not in a pit.
BOARDS['m_staircase'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##?......##',
    '##?.?....##',
    '##?.?.?..##',
    '###.?.?.?.#',
    '####.#.?..#',
    '######.####',
    '###########'], kinds=[3, 2, 2, 2])
# A wall down the middle, open at the top: the two halves meet only over it.
BOARDS['m_divide'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##.?.#.?.##',
    '##??.#.??##',
    '##??.#.??##',
    '##.#.#.#.##',
    '#########.#',
    '###########',
    '###########'], kinds=[3, 2, 2, 2])
# Three tall stacks over deep pits.
BOARDS['m_towers'] = dict(M, rows=[
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?.##',
    '##.?.?.?.##',
    '##.?.?.?.##',
    '##.?.?.?.##',
    '##.#.#.#.##',
    '####.#.####',
    '###########',
    '###########'], kinds=[3, 3, 2, 2])
# The house of cards with its left pillar glued: the bottom brick there
# never leaves.
BOARDS['m_gluehouse'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.#G#.##.##',
    '#.#########',
    '###########'], kinds=[3, 2, 2, 2], needs=['glue'])
# Four stacks under a low ceiling: the top bricks leave only sideways.
BOARDS['m_lowceiling'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###.....###',
    '###.?.?.###',
    '##..?.?...#',
    '##..?.?.?.#',
    '##..?.?.?.#',
    '##.##.##?##',
    '##.########',
    '###########'], kinds=[3, 2, 2, 2])
# The house of cards with its middle pillar glued.
BOARDS['m_gluemiddle'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.##.#G.###',
    '#.#########',
    '###########'], kinds=[3, 2, 2, 2], needs=['glue'])
# The deep pit of the house is a gate back up over the far stack.
BOARDS['m_gatehouse'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.##.##.###',
    '#.#########',
    '###########'], tele=[(1, 9, 8, 4)], kinds=[3, 3, 2, 2], needs=['teleport'])
# Two rooms, one over the other, joined by one hole in the upper floor:
# the upper room's bricks come down one at a time, through one column.
BOARDS['m_twodecks'] = dict(M, rows=[
    '###########',
    '###########',
    '#.........#',
    '#.?.?.?.?.#',
    '#.?.?.?.?.#',
    '######.####',
    '##.......##',
    '##.?.?.?.##',
    '##.?.?.?.##',
    '###########',
    '###########'], kinds=[3, 3, 2, 2])
# A brick sealed in a vault above the house of cards; the deep pit is a
# gate into the vault, so only its twin may be dropped there.
BOARDS['m_letterbox'] = dict(M, rows=[
    '###########',
    '#a.########',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.##.##.###',
    '#.#########',
    '###########'], tele=[(1, 9, 2, 1)], kinds=[2, 3, 2, 2], needs=['teleport'])
# The deep pit opens onto a belt that runs under the floor to a walled-in
# brick: whatever falls in is delivered to it.
BOARDS['m_chute'] = dict(M, rows=[
    '###########',
    '###########',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.#####.###',
    '#....a#####',
    '#>>>>######'], kinds=[2, 3, 2, 2], needs=['oneway'])
# The low room with its gap between the stacks glued and a vault above
# fed by the deep pit's gate.
BOARDS['m_gluedgap'] = dict(M, rows=[
    '###########',
    '#a.########',
    '###########',
    '###.....###',
    '###.?.?.###',
    '##..?.?...#',
    '##..?.?.?.#',
    '##..?.?.?.#',
    '##.##G##?##',
    '##.########',
    '###########'], tele=[(2, 9, 2, 1)], kinds=[2, 3, 2, 2], needs=['teleport', 'glue'])
# The vault holds two bricks side by side and the gate drops onto the
# left one, so their twins must be posted in order.
BOARDS['m_twoletters'] = dict(M, rows=[
    '###########',
    '#..########',
    '#ab########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.##.##.###',
    '#.#########',
    '###########'], tele=[(1, 9, 1, 1)], kinds=[2, 2, 3, 2], needs=['teleport'])
# Two vaults, each with its own gate: the deep pit posts to the left one,
# the shallow pit in the middle to the right one.
BOARDS['m_twoboxes'] = dict(M, rows=[
    '###########',
    '#a.###.b###',
    '###########',
    '###########',
    '##.......##',
    '##.?.?.?..#',
    '#..?.?.?.?#',
    '#..?.?.?.?#',
    '#.##.##.###',
    '#.#########',
    '###########'], tele=[(1, 9, 2, 1), (4, 8, 6, 1)], kinds=[2, 2, 2, 2, 2], needs=['teleport'])
