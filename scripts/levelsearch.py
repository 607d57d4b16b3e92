#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Places bricks on boards drawn by hand and keeps the placements the solver likes.

A level designer draws a board (walls, movers, belts, glue, gates) and marks
the cells where bricks may start with '?'. This script fills those cells at
random with the kinds asked for, lets them settle, and asks
`levelsolve metrics` about each try; the tries that meet the wanted par,
losing opening, dead-end share and mechanics are kept, best first. The
result is a starting point: the designer still names it and judges it.

  scripts/levelsearch.py BOARDS.py NAME [--tries N] [--jobs N] [--out DIR]

BOARDS.py defines BOARDS, a dict from name to a dict with:
  rows:  11 strings of 11 characters: '#' wall, '.' empty, 'L' lift,
         'P' platform, '<' '>' belts, 'G' glue, '?' a cell a brick may
         start in, '1'-'9' a brick of that kind placed by hand, 'a' 'b' a
         brick of the first or second kind of `kinds` placed by hand (one
         of that kind's number)
  tele:  [(sx, sy, dx, dy), ...] gates
  kinds: how many bricks of each further kind, e.g. [3, 2, 2]
  more:  bricks of the kinds placed by hand to scatter as well, e.g. [1, 1]
  mates: kinds placed by hand that get more bricks at random, e.g. [1]
         for the twin of a brick '1' standing on glue
  par:   (min, max); dead: the least dead-end share; needs: mechanics that
         must be needed; lose: whether a first push must lose (default yes)
"""
import argparse
import concurrent.futures as cf
import os
import random
import re
import subprocess
import sys
import tempfile

CODES = {'#': 16, '.': 0, '?': 0, 'L': 11, 'P': 12, '<': 13, '>': 14, 'G': 15, 'a': 0, 'b': 0}
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.environ.get('LEVELSOLVE') or os.path.join(ROOT, 'build', 'tools', 'levelsolve', 'levelsolve')


def grid_of(plan):
    rows = plan['rows']
    assert len(rows) == 11 and all(len(r) == 11 for r in rows), plan['rows']
    g = [[0] * 11 for _ in range(11)]  # [y][x]
    cand = []
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c.isdigit():
                g[y][x] = int(c)
            else:
                g[y][x] = CODES[c]
            if c == '?':
                cand.append((x, y))
    return g, cand


def settle(g, tele_src):
    # Bricks fall to rest; none may start on a gate's source cell.
    moved = True
    while moved:
        moved = False
        for y in range(9, -1, -1):
            for x in range(11):
                if 1 <= g[y][x] <= 10 and g[y + 1][x] == 0:
                    g[y + 1][x], g[y][x] = g[y][x], 0
                    moved = True
    for (x, y) in tele_src:
        if 1 <= g[y][x] <= 10:
            return False
    for y in range(11):
        for x in range(11):
            k = g[y][x]
            if 1 <= k <= 10:
                for ax, ay in ((x + 1, y), (x, y + 1)):
                    if ax < 11 and ay < 11 and g[ay][ax] == k:
                        return False
    return True


def level_text(g, tele, name, seconds=60):
    out = ['#Author of level', 'author=Tavrick team', '', '#Name of the level',
           'levelname=' + name, '', '#Seconds to complete level', 'seconds=%d' % seconds, '',
           'board=board', 'tileset=tiles', 'sounddir=snd', 'charmap=charmap', 'cursor=cursor.png',
           'startimage=none', 'stopimage=none', '']
    if tele:
        out.append('#Teleports')
        for t in tele:
            out.append('teleport=%d,%d:%d,%d' % t)
        out.append('')
    out.append('#The level-data block')
    out.append('[data]')
    for y in range(11):
        out.append(''.join('%02d' % g[y][x] for x in range(11)))
    return '\n'.join(out) + '\n'


def metrics(path, seconds):
    try:
        p = subprocess.run([TOOL, 'metrics', path, '--threads', '1', '--seconds', str(seconds),
                            '--max-states', '400000'],
                           capture_output=True, text=True, timeout=seconds * 8 + 30)
    except subprocess.TimeoutExpired:
        return None
    t = p.stdout
    m = {}
    r = re.search(r'par (\d+)', t)
    if p.returncode != 0 or not r:
        return None
    m['par'] = int(r.group(1))
    r = re.search(r'openings: (\d+), winning (\d+), losing at once (\d+)', t)
    m['open'], m['win'], m['lose'] = map(int, r.groups())
    r = re.search(r'positions: (\d+), dead ends (\d+)', t)
    m['states'], m['deadn'] = map(int, r.groups())
    m['dead'] = m['deadn'] / max(1, m['states'])
    m['cut'] = 'cut short' in t
    r = re.search(r'mechanics: (.*)', t)
    mech = r.group(1)
    m['mech'] = mech
    m['needed'] = set(re.findall(r'(?:^|, )(\w+) needed', mech))
    m['notneeded'] = set(re.findall(r'(?:^|, )(\w+) NOT needed', mech))
    m['text'] = t
    return m


def attempt(args):
    plan, seed, seconds = args
    rnd = random.Random(seed)
    g, cand = grid_of(plan)
    bricks = list(plan.get('more', []))
    base = 1 + max([0] + [g[y][x] for y in range(11) for x in range(11) if 1 <= g[y][x] <= 10])
    kinds = list(plan['kinds'])
    for y, r in enumerate(plan['rows']):
        for x, c in enumerate(r):
            if c in 'ab':
                g[y][x] = base + 'ab'.index(c)
                kinds['ab'.index(c)] -= 1
    for i, n in enumerate(kinds):
        bricks += [base + i] * n
    bricks += plan.get('mates', [])
    if len(bricks) > len(cand):
        return None
    for _ in range(200):
        gg = [row[:] for row in g]
        cells = rnd.sample(cand, len(bricks))
        for (x, y), k in zip(cells, bricks):
            gg[y][x] = k
        if settle(gg, [(t[0], t[1]) for t in plan.get('tele', [])]):
            break
    else:
        return None
    text = level_text(gg, plan.get('tele', []), 'Try %d' % seed)
    fd, path = tempfile.mkstemp(suffix='.tvl', prefix='lsearch')
    with os.fdopen(fd, 'w') as f:
        f.write(text)
    lo, hi = plan['par']
    try:
        # A quick shortest line first: most tries miss the wanted par, and
        # the full metrics cost many searches.
        p = subprocess.run([TOOL, 'solve', path, '--threads', '1', '--seconds', str(seconds),
                            '--max-pushes', str(hi)], capture_output=True, text=True)
        r = re.search(r'solved in (\d+) pushes', p.stdout)
        if not r:
            os.unlink(path)
            return ('par', None)
        if int(r.group(1)) < lo:
            os.unlink(path)
            return ('par', int(r.group(1)))
        m = metrics(path, seconds)
    finally:
        if os.path.exists(path):
            os.unlink(path)
    if not m or m['cut']:
        return None
    if not (lo <= m['par'] <= hi):
        return ('par', m['par'])
    if plan.get('lose', True) and m['lose'] == 0:
        return ('safe', m['par'])
    need = set(plan.get('needs', []))
    if not need <= m['needed'] or m['notneeded']:
        return ('needs', m['mech'])
    if m['dead'] < plan.get('dead', 0):
        return ('dead', m['dead'])
    return ('ok', seed, m, text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('boards')
    ap.add_argument('name')
    ap.add_argument('--tries', type=int, default=40)
    ap.add_argument('--jobs', type=int, default=3)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--seconds', type=int, default=30)
    ap.add_argument('--out', default='/tmp/levelsearch')
    ap.add_argument('--keep', type=int, default=3)
    a = ap.parse_args()
    env = {}
    with open(a.boards) as f:
        exec(f.read(), env)
    plan = env['BOARDS'][a.name]
    # A gate into a wall never fires, yet its walled-up source still changes
    # the board: the search would call such a gate needed.
    for (sx, sy, dx, dy) in plan.get('tele', []):
        for (x, y) in ((sx, sy), (dx, dy)):
            if plan['rows'][y][x] == '#':
                sys.exit('%s: the gate %d,%d:%d,%d has a wall at %d,%d' % (a.name, sx, sy, dx, dy, x, y))
    os.makedirs(a.out, exist_ok=True)
    found = []
    why = {}
    with cf.ThreadPoolExecutor(a.jobs) as ex:
        jobs = [ex.submit(attempt, (plan, a.seed * 100000 + i, a.seconds)) for i in range(a.tries)]
        for j in cf.as_completed(jobs):
            r = j.result()
            if r is None:
                why['none'] = why.get('none', 0) + 1
            elif r[0] != 'ok':
                key = r[0] + ('=%s' % r[1] if r[0] == 'par' else '')
                why[key] = why.get(key, 0) + 1
            else:
                found.append(r)
    found.sort(key=lambda r: (-r[2]['dead'] * (1 + 0.1 * r[2]['par']), -r[2]['par']))
    print('%s: %d kept of %d; refused %s' % (a.name, len(found), a.tries, why))
    for i, (_, seed, m, text) in enumerate(found[:a.keep]):
        path = os.path.join(a.out, '%s-%d.tvl' % (a.name, i))
        with open(path, 'w') as f:
            f.write(text)
        print('  %s seed %d: par %d, openings %d win %d lose %d, dead %.0f%% of %d, %s' % (
            path, seed, m['par'], m['open'], m['win'], m['lose'], 100 * m['dead'], m['states'], m['mech']))


if __name__ == '__main__':
    sys.exit(main())
