#!/usr/bin/env python3
"""Builds src/winlib/font_glyphs.inc, the stroke table of the window library's font.

Each glyph is drawn below as ASCII art ('#' a pixel), rows counted from the text's y
as DrawText uses them: capitals and ascenders from row 5, base line row 14, lower-case
body from row 8, descenders to row 16, accents from row 3. Columns count from the pen,
0 to advance - 1 (no glyph draws past its advance). The script covers the pixels of
each drawing with as few one-pixel lines as it can find, using the very line walk of
the surface's DrawLine, and writes the lines as a constexpr table; the art goes into
the table as comments. Edit the drawings here and run:  python3 scripts/make_font.py
"""
import os

# code: (advance, first row, drawing). Rows of a drawing run down from first row.
G = {}

def glyph(ch, advance, art, top=5):
    code = ord(ch) if isinstance(ch, str) else ch
    rows = [r for r in art.strip('\n').split('\n')]
    rows = [r.strip() for r in rows]
    for r in rows:
        assert len(r) <= advance, (ch, r)
        assert set(r) <= set('.#'), (ch, r)
    assert top >= 3 and top + len(rows) - 1 <= 16, ch
    G[code] = (advance, top, rows)

# ---- capitals (rows 5 to 14) ----
glyph('A', 8, """
...##...
...##...
..#..#..
..#..#..
.#....#.
.#....#.
.######.
#......#
#......#
#......#
""")
glyph('B', 6, """
#####.
#....#
#....#
#....#
#####.
#....#
#....#
#....#
#....#
#####.
""")
glyph('C', 7, """
..####.
.#....#
#......
#......
#......
#......
#......
#......
.#....#
..####.
""")
glyph('D', 7, """
#####..
#....#.
#.....#
#.....#
#.....#
#.....#
#.....#
#.....#
#....#.
#####..
""")
glyph('E', 6, """
######
#.....
#.....
#.....
#####.
#.....
#.....
#.....
#.....
######
""")
glyph('F', 6, """
######
#.....
#.....
#.....
#####.
#.....
#.....
#.....
#.....
#.....
""")
glyph('G', 7, """
..####.
.#....#
#......
#......
#......
#...###
#.....#
#.....#
.#....#
..####.
""")
glyph('H', 7, """
#.....#
#.....#
#.....#
#.....#
#######
#.....#
#.....#
#.....#
#.....#
#.....#
""")
glyph('I', 3, """
###
.#.
.#.
.#.
.#.
.#.
.#.
.#.
.#.
###
""")
glyph('J', 4, """
...#
...#
...#
...#
...#
...#
...#
...#
#..#
.##.
""")
glyph('K', 6, """
#....#
#...#.
#..#..
#.#...
##....
#.#...
#..#..
#...#.
#....#
#....#
""")
glyph('L', 6, """
#.....
#.....
#.....
#.....
#.....
#.....
#.....
#.....
#.....
######
""")
glyph('M', 8, """
#......#
##....##
#.#..#.#
#..##..#
#......#
#......#
#......#
#......#
#......#
#......#
""")
glyph('N', 7, """
#.....#
##....#
#.#...#
#.#...#
#..#..#
#..#..#
#...#.#
#...#.#
#....##
#.....#
""")
glyph('O', 8, """
..####..
.#....#.
#......#
#......#
#......#
#......#
#......#
#......#
.#....#.
..####..
""")
glyph('P', 6, """
#####.
#....#
#....#
#....#
#....#
#####.
#.....
#.....
#.....
#.....
""")
glyph('Q', 8, """
..####..
.#....#.
#......#
#......#
#......#
#......#
#...#..#
#....#.#
.#....#.
..####.#
""")
glyph('R', 7, """
#####..
#....#.
#....#.
#....#.
#####..
#..#...
#...#..
#....#.
#.....#
#.....#
""")
glyph('S', 6, """
.####.
#....#
#.....
#.....
.####.
.....#
.....#
.....#
#....#
.####.
""")
glyph('T', 7, """
#######
...#...
...#...
...#...
...#...
...#...
...#...
...#...
...#...
...#...
""")
glyph('U', 7, """
#.....#
#.....#
#.....#
#.....#
#.....#
#.....#
#.....#
#.....#
.#...#.
..###..
""")
glyph('V', 8, """
#......#
#......#
.#....#.
.#....#.
.#....#.
..#..#..
..#..#..
..#..#..
...##...
...##...
""")
glyph('W', 11, """
#....#....#
#....#....#
#....#....#
.#..#.#..#.
.#..#.#..#.
.#..#.#..#.
.#..#.#..#.
..##...##..
..##...##..
..#.....#..
""")
glyph('X', 6, """
#....#
#....#
.#..#.
.#..#.
..##..
..##..
.#..#.
.#..#.
#....#
#....#
""")
glyph('Y', 6, """
#....#
#....#
.#..#.
.#..#.
..##..
..#...
..#...
..#...
..#...
..#...
""")
glyph('Z', 6, """
######
.....#
....#.
....#.
...#..
..#...
.#....
.#....
#.....
######
""")

# ---- small letters (body rows 8 to 14) ----
glyph('a', 6, """
.####.
.....#
.....#
.#####
#....#
#...##
.###.#
""", top=8)
glyph('b', 6, """
#.....
#.....
#.....
#.###.
##...#
#....#
#....#
#....#
##...#
#.###.
""")
glyph('c', 5, """
.###.
#...#
#....
#....
#....
#...#
.###.
""", top=8)
glyph('d', 6, """
.....#
.....#
.....#
.###.#
#...##
#....#
#....#
#....#
#...##
.###.#
""")
glyph('e', 6, """
.####.
#....#
#....#
######
#.....
#....#
.####.
""", top=8)
glyph('f', 4, """
..##
.#..
.#..
####
.#..
.#..
.#..
.#..
.#..
.#..
""")
glyph('g', 6, """
.###.#
#...##
#....#
#....#
#...##
.###.#
.....#
#....#
.####.
""", top=8)
glyph('h', 6, """
#.....
#.....
#.....
#.###.
##...#
#....#
#....#
#....#
#....#
#....#
""")
glyph('i', 1, """
#
.
#
#
#
#
#
#
#
""", top=6)
glyph('j', 3, """
..#
...
..#
..#
..#
..#
..#
..#
..#
..#
##.
""", top=6)
glyph('k', 5, """
#....
#....
#....
#...#
#..#.
#.#..
##...
#.#..
#..#.
#...#
""")
glyph('l', 1, """
#
#
#
#
#
#
#
#
#
#
""")
glyph('m', 9, """
#.##..##.
##..##..#
#...#...#
#...#...#
#...#...#
#...#...#
#...#...#
""", top=8)
glyph('n', 6, """
#.###.
##...#
#....#
#....#
#....#
#....#
#....#
""", top=8)
glyph('o', 6, """
.####.
#....#
#....#
#....#
#....#
#....#
.####.
""", top=8)
glyph('p', 6, """
#.###.
##...#
#....#
#....#
#....#
##...#
#.###.
#.....
#.....
""", top=8)
glyph('q', 6, """
.###.#
#...##
#....#
#....#
#....#
#...##
.###.#
.....#
.....#
""", top=8)
glyph('r', 4, """
#.##
##..
#...
#...
#...
#...
#...
""", top=8)
glyph('s', 5, """
.###.
#...#
#....
.###.
....#
#...#
.###.
""", top=8)
glyph('t', 5, """
.#...
.#...
####.
.#...
.#...
.#...
.#...
.#..#
..##.
""", top=6)
glyph('u', 6, """
#....#
#....#
#....#
#....#
#....#
#...##
.###.#
""", top=8)
glyph('v', 5, """
#...#
#...#
.#.#.
.#.#.
.#.#.
..#..
..#..
""", top=8)
glyph('w', 9, """
#...#...#
#...#...#
#...#...#
.#.#.#.#.
.#.#.#.#.
..#...#..
..#...#..
""", top=8)
glyph('x', 5, """
#...#
.#.#.
.#.#.
..#..
.#.#.
.#.#.
#...#
""", top=8)
glyph('y', 5, """
#...#
#...#
.#.#.
.#.#.
.#.#.
..#..
..#..
.#...
#....
""", top=8)
glyph('z', 5, """
#####
....#
...#.
..#..
.#...
#....
#####
""", top=8)

# ---- digits (rows 5 to 14) ----
glyph('0', 6, """
.####.
#....#
#....#
#....#
#....#
#....#
#....#
#....#
#....#
.####.
""")
glyph('1', 5, """
..#..
.##..
#.#..
..#..
..#..
..#..
..#..
..#..
..#..
#####
""")
glyph('2', 6, """
.####.
#....#
.....#
.....#
....#.
...#..
..#...
.#....
#.....
######
""")
glyph('3', 6, """
.####.
#....#
.....#
.....#
..###.
.....#
.....#
.....#
#....#
.####.
""")
glyph('4', 7, """
....#..
...##..
..#.#..
..#.#..
.#..#..
#...#..
#######
....#..
....#..
....#..
""")
glyph('5', 6, """
######
#.....
#.....
#.....
#####.
.....#
.....#
.....#
#....#
.####.
""")
glyph('6', 6, """
..###.
.#....
#.....
#.....
#####.
#....#
#....#
#....#
#....#
.####.
""")
glyph('7', 6, """
######
.....#
.....#
....#.
....#.
...#..
...#..
..#...
..#...
..#...
""")
glyph('8', 6, """
.####.
#....#
#....#
#....#
.####.
#....#
#....#
#....#
#....#
.####.
""")
glyph('9', 6, """
.####.
#....#
#....#
#....#
#....#
.#####
.....#
.....#
....#.
.###..
""")

# ---- punctuation ----
glyph("'", 1, """
#
#
#
""")
glyph('.', 1, "#", top=14)
glyph('|', 1, """
#
#
#
#
#
#
#
#
#
#
#
#
""")
glyph(':', 2, """
#.
..
..
..
..
#.
""", top=9)
glyph(',', 2, """
.#
.#
#.
""", top=14)
glyph(';', 2, """
.#
..
..
..
..
.#
.#
#.
""", top=9)
glyph('(', 3, """
..#
.#.
.#.
#..
#..
#..
#..
#..
#..
.#.
.#.
..#
""")
glyph(')', 3, """
#..
.#.
.#.
..#
..#
..#
..#
..#
..#
.#.
.#.
#..
""")
glyph('[', 3, """
###
#..
#..
#..
#..
#..
#..
#..
#..
#..
#..
###
""")
glyph(']', 3, """
###
..#
..#
..#
..#
..#
..#
..#
..#
..#
..#
###
""")
glyph(' ', 3, "")
glyph('\\', 4, """
#...
#...
.#..
.#..
.#..
..#.
..#.
..#.
...#
...#
""")
glyph('/', 4, """
...#
...#
..#.
..#.
..#.
.#..
.#..
.#..
#...
#...
""")
glyph('~', 5, """
.#...
#.#.#
...#.
""", top=9)
glyph('=', 5, """
#####
.....
#####
""", top=9)
glyph('%', 5, """
.#..#
#.#.#
.#.#.
...#.
..#..
..#..
.#...
.#.#.
#.#.#
#..#.
""")
glyph('!', 5, """
..#..
..#..
..#..
..#..
..#..
..#..
..#..
.....
.....
..#..
""")
glyph('?', 6, """
.####.
#....#
.....#
.....#
....#.
...#..
..#...
..#...
......
..#...
""")
glyph('-', 7, ".#####.", top=11)
# Folder and race names use it: drawn at the depth of the descenders.
glyph('_', 6, "######", top=16)
glyph('@', 9, """
..#####..
.#.....#.
#.......#
#..###..#
#.#...#.#
#.#...#.#
#.#..##.#
#..##.##.
.#.......
..######.
""")

# ---- special codes ----
glyph(0x10, 3, """
#..
##.
###
##.
#..
""", top=8)  # right-pointing triangle
glyph(0x11, 3, """
..#
.##
###
.##
..#
""", top=8)  # left-pointing triangle
glyph(0x18, 7, """
...#...
..###..
.#.#.#.
#..#..#
...#...
...#...
...#...
""", top=7)  # up arrow
glyph(0x19, 7, """
...#...
...#...
...#...
#..#..#
.#.#.#.
..###..
...#...
""", top=7)  # down arrow
glyph(0xAD, 9, """
........#
.......##
..#...###
..##.###.
..#####..
...###...
....#....
""", top=8)  # check mark
glyph(0xB8, 9, """
###.#...#
.#..##.##
.#..#.#.#
.#..#...#
""", top=6)  # small raised TM sign
glyph(0xCF, 5, """
#...#
##.##
.###.
..#..
.###.
##.##
#...#
""", top=7)  # bold close mark
glyph(0xF8, 6, """
.###.
#...#
#...#
#...#
.###.
""", top=5)  # small circle of radius 2

# ---- letters with a grave accent ----
def with_accent(code, base, accent_rows, accent_top):
    adv, top, rows = G[ord(base)]
    pixels = {}
    for i, r in enumerate(rows):
        for x, c in enumerate(r):
            if c == '#': pixels[(x, top + i)] = 1
    for i, r in enumerate(accent_rows):
        for x, c in enumerate(r):
            if c == '#': pixels[(x, accent_top + i)] = 1
    first = min(y for _, y in pixels)
    last = max(y for _, y in pixels)
    art = ''.join(''.join('#' if (x, y) in pixels else '.' for x in range(adv)) + '\n'
                  for y in range(first, last + 1))
    glyph(code, adv, art, top=first)

with_accent(0x85, 'a', ['.#', '..#'], 5)   # a grave
with_accent(0x8A, 'e', ['.#', '..#'], 5)   # e grave
with_accent(0x95, 'o', ['.#', '..#'], 5)   # o grave
with_accent(0x97, 'u', ['.#', '..#'], 5)   # u grave
with_accent(0xD4, 'E', ['.#', '..#'], 3)   # E grave (code page 850)
glyph(0x8D, 2, """
#.
.#
..
.#
.#
.#
.#
.#
.#
.#
""")  # i grave

# ---------------------------------------------------------------------------
def line_pixels(x1, y1, x2, y2):
    """The pixels of ox::DrawLine from (x1, y1) to (x2, y2), in the same walk."""
    pts = []
    dx = abs(x2 - x1); dy = -abs(y2 - y1)
    sx = 1 if x1 < x2 else -1; sy = 1 if y1 < y2 else -1
    err = dx + dy
    while True:
        pts.append((x1, y1))
        if x1 == x2 and y1 == y2: break
        e2 = 2 * err
        if e2 >= dy: err += dy; x1 += sx
        if e2 <= dx: err += dx; y1 += sy
    return pts

def cover(pixels):
    """Lines (x1, y1, x2, y2) whose pixels are exactly the given set."""
    pts = sorted(pixels)
    cands = []
    for a in pts:
        for b in pts:
            lp = line_pixels(*a, *b)
            if all(p in pixels for p in lp):
                cands.append(((a[0], a[1], b[0], b[1]), frozenset(lp)))
    left = set(pixels)
    out = []
    while left:
        best = max(cands, key=lambda c: (len(c[1] & left), -len(c[1] - left),
                                         -abs(c[0][0] - c[0][2]) - abs(c[0][1] - c[0][3])))
        out.append(best[0])
        left -= best[1]
    # canonical order: top to bottom, left to right
    out.sort(key=lambda s: (min(s[1], s[3]), min(s[0], s[2]), s))
    return out

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, '..', 'src', 'winlib', 'font_glyphs.inc')
    lines = ['// Generated by scripts/make_font.py from the glyph drawings there: edit those and',
             '// run the script again. Each glyph lists its strokes {x1, y1, x2, y2}, drawn with',
             '// DrawLine relative to the pen (x) and the text\'s y; a stroke of equal ends is a',
             '// point. Rows: capitals 5 to 14, small letters 8 to 14, descenders to 16.',
             '']
    strokes = []
    entries = []
    for code in sorted(G):
        adv, top, rows = G[code]
        pixels = set()
        for i, r in enumerate(rows):
            for x, c in enumerate(r):
                if c == '#': pixels.add((x, top + i))
        segs = cover(pixels) if pixels else []
        # check: the strokes draw exactly the drawing
        drawn = set()
        for s in segs: drawn |= set(line_pixels(*s))
        assert drawn == pixels, hex(code)
        name = chr(code) if 32 < code < 127 else 'code 0x%02X' % code
        if code == 32: name = 'space'
        lines.append('// %s, advance %d' % (name, adv))
        for i, r in enumerate(rows):
            lines.append('//   %2d %s' % (top + i, r.ljust(adv, '.')))
        first = len(strokes)
        for s in segs: strokes.append((code, s))
        entries.append((code, adv, first, len(segs)))
        text = ', '.join('{%d, %d, %d, %d}' % s for s in segs)
        lines.append('// strokes: %s' % (text if text else 'none'))
        lines.append('')
    body = ['constexpr GlyphStroke kGlyphStrokes[] = {']
    cur = None
    row = ''
    for code, s in strokes:
        if code != cur:
            if row: body.append(row)
            row = '    /* 0x%02X */ ' % code
            cur = code
        row += '{%d, %d, %d, %d}, ' % s
    if row: body.append(row)
    body.append('};')
    body.append('')
    body.append('// code, advance, first stroke, number of strokes')
    body.append('constexpr GlyphEntry kGlyphEntries[] = {')
    for code, adv, first, n in entries:
        body.append('    {0x%02X, %d, %d, %d},' % (code, adv, first, n))
    body.append('};')
    with open(path, 'w') as f:
        f.write('\n'.join(lines + body) + '\n')
    print('wrote', os.path.normpath(path), len(entries), 'glyphs,', len(strokes), 'strokes')

if __name__ == '__main__':
    main()
