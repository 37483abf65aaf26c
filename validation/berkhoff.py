#!/usr/bin/env python3
"""Berkhoff, Booij & Radder (1982): regular waves (T = 1 s, H0 = 0.0464 m)
over an elliptic shoal on a 1:50 slope turned 20 degrees to the waves.

The 20 m basin between side walls across the rows 3..183 of wavetrans-225
(181 rows of DX = 0.11 m, the finest cell for which the basin's width fits
the 185 rows), the generation line at x = -10 m along the west face of
column 13 with an absorbing layer behind it, the slope floored at 0.07 m
and an absorbing layer from x = 11.3 m to the east end. The wave height
from the counted waves, taken bilinearly at the measuring points of
sections 1 to 8, is compared with the measured H/H0 (source A of the data
file; source B is printed for comparison).

usage: berkhoff.py EXE WORKDIR
Prints the set-up and the figures, the error figure last; ends with status 1
when a figure exceeds its bound.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wtcase  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data",
                    "berkhoff1982_elliptic_shoal.csv")
IMAX = 225
DX, DT = 0.11, 0.01
T, H0 = 1.0, 0.0464
I0 = 13                   # generation line at x = -10 m; west layer in columns 1..12
X_GEN = -10.0
X_EAST = 11.3             # the east layer starts here
JC = 93                   # row of y = 0; wet rows 3..183
BOUND = 0.19              # rms H/H0 error over all points of sections 1-8


def depth(x, y):
    c, s = math.cos(math.radians(20.0)), math.sin(math.radians(20.0))
    xr, yr = x * c - y * s, x * s + y * c
    h = 0.45 if xr < -5.82 else max(0.07, 0.45 - 0.02 * (5.82 + xr))
    if (xr / 3.0) ** 2 + (yr / 4.0) ** 2 < 1.0:
        h += 0.3 - 0.5 * math.sqrt(1.0 - (xr / 3.75) ** 2 - (yr / 5.0) ** 2)
    return h


def x_of(i):
    return X_GEN + (i - I0 + 0.5) * DX


def y_of(j):
    return (j - JC) * DX


def bilinear(grid, x, y):
    fi = (x - X_GEN) / DX - 0.5 + I0
    fj = y / DX + JC
    i, j = int(math.floor(fi)), int(math.floor(fj))
    a, b = fi - i, fj - j
    g = lambda ii, jj: grid[jj - 1][ii - 1]
    return ((1 - a) * (1 - b) * g(i, j) + a * (1 - b) * g(i + 1, j)
            + (1 - a) * b * g(i, j + 1) + a * b * g(i + 1, j + 1))


def main():
    exe, work = sys.argv[1], sys.argv[2]
    src, _, rows = wtcase.read_csv(DATA)
    pts = [(r[0], int(r[1]), float(r[2]), float(r[3]), float(r[5])) for r in rows]
    I1 = min(i for i in range(I0, IMAX) if x_of(i) >= X_EAST)
    block = (1, I0, I1, IMAX - 2, 3, 4, wtcase.JMAX - 2, wtcase.JMAX - 2)
    wtcase.write_inputs(work, IMAX, DX, block, "Berkhoff shoal",
                        lambda i, j: round(depth(x_of(i), y_of(j)), 5)
                        if 3 <= j <= 183 and i <= IMAX - 2 else -1.0)
    wtcase.write_control(work, [
        ("%.4f" % H0, "%.3f" % T, "0.0"), ("1", "999.0", "0.0"),
        ("0.0", "0.45", "0.01"), ("0", "0.5", "0.01"),
        ("0.0", "0.0", "1.0"), ("%.4f" % DT, "1.0", "0.0"),
        ("3.0", "25.0", "35.0"), ("0", "1")])
    wtcase.run(exe, work)

    H = wtcase.final(work, "h", "HAKOU")
    err = {}
    out = []
    for src_, sec, x, y, r in pts:
        m = bilinear(H, x, y) / H0
        out.append((src_, sec, x, y, r, m))
        err.setdefault((src_, sec), []).append(m - r)
    rms = lambda v: math.sqrt(sum(e * e for e in v) / len(v))

    nl, cr = wtcase.setup_line(DX, DT, 0.45, T)
    nls, crs = wtcase.setup_line(DX, DT, depth(0.0, 0.0), T)
    print("Berkhoff, Booij & Radder (1982): T = %.1f s, H0 = %.4f m, basin %.2f m wide"
          % (T, H0, 181 * DX))
    print("set-up: DX = %.3f m, DT = %.3f s (%d steps per period), %.1f cells per wave length "
          "at 0.45 m (Courant %.2f), %.1f over the shoal top (Courant %.2f)"
          % (DX, DT, round(T / DT), nl, cr, nls, crs))
    for key in sorted(err):
        print("  source %s section %d: %2d points, rms H/H0 error %.3f, mean %+.3f"
              % (key[0], key[1], len(err[key]), rms(err[key]), sum(err[key]) / len(err[key])))
    # the model along each section, for the plots
    lines = {}
    for sec in range(1, 9):
        if sec <= 5:
            x = 2.0 * sec - 1.0
            lines[sec] = [(y / 20.0, bilinear(H, x, y / 20.0) / H0) for y in range(-100, 101)]
        else:
            y = 2.0 * (sec - 7)
            lines[sec] = [(x / 20.0, bilinear(H, x / 20.0, y) / H0) for x in range(-20, 241)]
    with open(os.path.join(work, "result.json"), "w") as f:
        json.dump({"points": out, "lines": lines}, f)
    allA = [e for k, v in err.items() if k[0] == "A" for e in v]
    ok = wtcase.check("rms H/H0 error, sections 1-8 (source A)", rms(allA), BOUND)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
