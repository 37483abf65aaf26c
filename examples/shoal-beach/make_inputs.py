#!/usr/bin/env python3
"""Writes the input files of the shoal-beach example (for wavetrans-225).

A 240 m x 271.5 m coastal area of 1.5 m cells: a flat offshore bottom of
4.5 m up to x = 60 m, a plane beach of slope 1:40 from there up to the
shoreline at x = 240 m, land beyond, and an elliptic shoal of 0.5 m height
(half-axes 40 m across-shore, 56 m along-shore) on the lower beach around
(x, y) = (100 m, 138 m), its crest 3 m below the still water.
Rows 1-2 and 184-185 and the columns beyond the shoreline are land, so the
area is closed by walls where no absorbing layer lies. The files are
committed; run this script only to change the geometry.
"""
import math
import os

IMAX, JMAX = 225, 185
DX = 1.5
IS, I0, I1, IE = 1, 26, 155, IMAX - 2    # west layer 1..25, generation at column 26, east layer below 0.25 m depth
JS, J0, J1, JE = 3, 23, 163, JMAX - 2    # lateral layers 3..22 and 163..183; rows 1-2 are land

H0 = 4.5          # offshore depth (m)
X_TOE = 60.0      # toe of the beach (m)
SLOPE = 1.0 / 40.0
XS, YS = 100.0, 138.0   # shoal centre (m), on the centre row J = 93
RX, RY = 40.0, 56.0      # shoal half-axes (m)
HS = 0.5                 # shoal height (m)


def x_of(i):
    return (i - 1) * DX


def y_of(j):
    return (j - 1) * DX


def depth(i, j):
    if not JS <= j <= JE:
        return -1.0
    x, y = x_of(i), y_of(j)
    h = H0 if x <= X_TOE else H0 - (x - X_TOE) * SLOPE
    r2 = ((x - XS) / RX) ** 2 + ((y - YS) / RY) ** 2
    if r2 < 1.0:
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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    inp = os.path.join(here, "input")
    os.makedirs(inp, exist_ok=True)
    with open(os.path.join(inp, "depth_d"), "w", newline="") as f:
        f.write(grid_file("shoal beach", depth))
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


if __name__ == "__main__":
    main()
