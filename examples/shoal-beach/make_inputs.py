#!/usr/bin/env python3
"""Writes the input files of the shoal-beach example (for wavetrans-225).

A 448 m x 368 m coastal area, DX = 2 m: a flat offshore bottom of 6 m, a
plane beach of slope 1:40 from x = 160 m up to the shoreline at x = 400 m,
and an elliptic shoal of 3 m height on the lower beach around
(x, y) = (200 m, 184 m). The files are committed; run this script only to
change the geometry.
"""
import math
import os

IMAX, JMAX = 225, 185
DX = 2.0
IS, I0, I1, IE = 1, 21, 196, IMAX - 2   # west layer 1..20, generation at column 21, east layer 196..223
JS, J0, J1, JE = 1, 23, 163, JMAX - 2   # lateral layers 1..22 and 163..183

H0 = 6.0          # offshore depth (m)
X_TOE = 160.0     # toe of the beach (m)
SLOPE = 1.0 / 40.0
XS, YS = 200.0, 184.0   # shoal centre (m)
RX, RY = 40.0, 56.0     # shoal half-axes (m)
HS = 3.0                # shoal height (m)


def depth(i, j):
    x = (i - 1) * DX
    y = (j - 1) * DX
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
    points = [(40, jc), (81, jc), (101, jc), (121, jc), (141, jc), (161, jc), (181, jc),
              (121, jc - 30)]
    with open(os.path.join(inp, "pnt"), "w", newline="") as f:
        f.write("%10d\r\n" % len(points))
        for i, j in points:
            f.write("%5d%5d\r\n" % (i, j))


if __name__ == "__main__":
    main()
