#!/usr/bin/env python3
"""Writes the input files of the shoal-beach example (for wavetrans-225).

A 240 m x 271.5 m coastal area of 1.5 m cells: a flat offshore bottom of
3 m up to x = 120 m, a plane beach of slope 1:40 from there up to the
shoreline at x = 240 m, land beyond, and an elliptic shoal of 0.5 m height
(half-axes 40 m across-shore, 56 m along-shore) on the flat in front of the
beach around (x, y) = (100 m, 138 m), its crest 2.5 m below the still water.
Rows 1-2 and 184-185 and the columns beyond the shoreline are land, so the
area is closed by walls where no absorbing layer lies.

Without arguments it rewrites input/ of this folder (the committed files;
needed only to change the geometry). With a folder name it writes a whole
case there instead (input/, an empty output/ and calcnd_d), a variant of
this one for summarize.py to compare with:
  --no-shoal DIR   the same beach without the shoal, same sea and run;
  --end T DIR      this case with the run ended at T s (TEND), the first
                   part of its statistics window.
"""
import argparse
import math
import os

IMAX, JMAX = 225, 185
DX = 1.5
IS, I0, I1, IE = 1, 26, 155, IMAX - 2    # west layer 1..25, generation at column 26, east layer below 0.25 m depth
JS, J0, J1, JE = 3, 23, 163, JMAX - 2    # lateral layers 3..22 and 163..183; rows 1-2 are land

H0 = 3.0          # offshore depth (m), two cells: deeper water against the cell size needs a far shorter time step
X_TOE = 120.0     # toe of the beach (m)
SLOPE = 1.0 / 40.0
XS, YS = 100.0, 138.0   # shoal centre (m), on the centre row J = 93
RX, RY = 40.0, 56.0      # shoal half-axes (m)
HS = 0.5                 # shoal height (m)

HERE = os.path.dirname(os.path.abspath(__file__))


def x_of(i):
    return (i - 1) * DX


def y_of(j):
    return (j - 1) * DX


def depth(i, j, shoal=True):
    if not JS <= j <= JE:
        return -1.0
    x, y = x_of(i), y_of(j)
    h = H0 if x <= X_TOE else H0 - (x - X_TOE) * SLOPE
    r2 = ((x - XS) / RX) ** 2 + ((y - YS) / RY) ** 2
    if shoal and r2 < 1.0:
        h -= HS * math.cos(0.5 * math.pi * math.sqrt(r2)) ** 2
    return round(h, 3) if h > 0.0 else -1.0


def grid_file(title, value):
    lines = [
        "%10d%10d%10d%10d%10.1f" % (IS, I0, I1, IE, DX),
        "%10d%10d%10d%10d" % (JS, J0, J1, JE),
        "%-20s%10d%10d" % (title, IMAX, JMAX),
    ]
    for j in range(1, JMAX + 1):
        row = [value(i, j) for i in range(1, IMAX + 1)]
        for k in range(0, IMAX, 8):
            lines.append("".join("%10.3f" % v for v in row[k:k + 8]))
    return "\r\n".join(lines) + "\r\n"


def write_inputs(inp, shoal):
    os.makedirs(inp, exist_ok=True)
    with open(os.path.join(inp, "depth_d"), "w", newline="") as f:
        if shoal:
            f.write(grid_file("shoal beach", depth))
        else:
            f.write(grid_file("beach, no shoal", lambda i, j: depth(i, j, shoal=False)))
    with open(os.path.join(inp, "addfd_d"), "w", newline="") as f:
        f.write(grid_file("no damping", lambda i, j: 0.0))
    jc = (J0 + J1) // 2
    # seven points on the centre row from x = 39 m to 225 m, one 60 m to the side at x = 150 m
    points = [(27, jc), (67, jc), (101, jc), (121, jc), (134, jc), (144, jc), (151, jc),
              (101, jc - 40)]
    with open(os.path.join(inp, "pnt"), "w", newline="") as f:
        f.write("%10d\r\n" % len(points))
        for i, j in points:
            f.write("%5d%5d\r\n" % (i, j))


def write_case(folder, shoal, end):
    """A case folder beside this one: its inputs, an empty output/ and this calcnd_d,
    the end time (columns 21-30 of the ninth record) replaced when one is given."""
    if os.path.abspath(folder) == HERE:
        raise SystemExit("make_inputs.py: the variant goes into a folder of its own, not this one")
    write_inputs(os.path.join(folder, "input"), shoal)
    os.makedirs(os.path.join(folder, "output"), exist_ok=True)
    with open(os.path.join(HERE, "calcnd_d"), newline="") as f:
        lines = f.read().splitlines(keepends=True)
    if end is not None:
        rec = lines[8]
        lines[8] = rec[:20] + "%10.1f" % end + rec[30:]
    with open(os.path.join(folder, "calcnd_d"), "w", newline="") as f:
        f.writelines(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("folder", nargs="?", help="write a variant case into this folder")
    ap.add_argument("--no-shoal", action="store_true", help="the beach without the shoal")
    ap.add_argument("--end", type=float, help="end time TEND of the variant (s)")
    args = ap.parse_args()
    if args.folder is None:
        if args.no_shoal or args.end is not None:
            ap.error("a variant needs a folder")
        write_inputs(os.path.join(HERE, "input"), shoal=True)
    else:
        write_case(args.folder, not args.no_shoal, args.end)


if __name__ == "__main__":
    main()
