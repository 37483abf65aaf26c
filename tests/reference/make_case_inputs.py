#!/usr/bin/env python3
"""Writes the inputs of the regression cases (the inputs are committed; run
this only to change a case, then regenerate the expected outputs).

  shoal-beach-short (wavetrans-225): the first shipped example (an
      irregular sea over a shoal on a 1:40 beach, DX = 2 m), with a control
      file that ends the run at 24 s.
  flume-124 (wavetrans-124): a regular wave at 10 degrees in a walled flume
      over a 1:20 beach, with breaking and five output points.
  basin-166 (wavetrans-166): a two-spectra component file over a basin with
      a 1:25 beach, a water level of 0.2 m, two smoothing passes.
  channel-friction-124 (wavetrans-124): a regular 1 s wave along a walled
      channel that shoals from 0.45 m to 0.2 m, with the friction coefficient
      FF2 = 0.01 on the faces deeper than FFHLM = 0.3 m and FF1 = 0.05 on the
      shallower ones, run for 32 periods so that the averaging windows of 30
      periods fill and move on.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def f10(*vals):
    return "".join("%10s" % v for v in vals)


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def control(path, rows):
    write(path, ["input/", "output/"] + [f10(*r) for r in rows])


def grid_file(path, imax, jmax, dx, ib, title, value):
    lines = ["%10d%10d%10d%10d%10.1f" % (ib[0], ib[1], ib[2], ib[3], dx),
             "%10d%10d%10d%10d" % tuple(ib[4:]),
             "%-20s%10d%10d" % (title, imax, jmax)]
    for j in range(1, jmax + 1):
        row = [value(i, j) for i in range(1, imax + 1)]
        for k in range(0, imax, 8):
            lines.append("".join("%10.3f" % v for v in row[k:k + 8]))
    write(path, lines)


def points(path, pts):
    write(path, ["%10d" % len(pts)] + ["%5d%5d" % p for p in pts])


def shoal_beach_short():
    case = os.path.join(HERE, "shoal-beach-short")
    imax, jmax, dx = 225, 185, 2.0
    ib = (1, 21, 196, imax - 2, 1, 23, 163, jmax - 2)

    # A flat offshore bottom of 6 m, a plane beach of slope 1:40 from
    # x = 160 m up to the shoreline at x = 400 m, and an elliptic shoal of
    # 3 m height (half-axes 40 m and 56 m) around (x, y) = (200 m, 184 m).
    def depth(i, j):
        x = (i - 1) * dx
        y = (j - 1) * dx
        h = 6.0 if x <= 160.0 else 6.0 - (x - 160.0) / 40.0
        r2 = ((x - 200.0) / 40.0) ** 2 + ((y - 184.0) / 56.0) ** 2
        if r2 < 1.0:
            h -= 3.0 * math.cos(0.5 * math.pi * math.sqrt(r2)) ** 2
        return round(h, 3) if h > 0.0 else -1.0

    grid_file(os.path.join(case, "input", "depth_d"), imax, jmax, dx, ib, "shoal beach", depth)
    grid_file(os.path.join(case, "input", "addfd_d"), imax, jmax, dx, ib, "no damping",
              lambda i, j: 0.0)
    jc = (ib[5] + ib[6]) // 2
    points(os.path.join(case, "input", "pnt"),
           [(40, jc), (81, jc), (101, jc), (121, jc), (141, jc), (161, jc), (181, jc),
            (121, jc - 30)])
    control(os.path.join(case, "calcnd_d"), [
        ("1.0", "6.0", "0.0"), ("50", "25.0", "3.0"), ("0.0", "0.0", "0.05"),
        ("1", "0.5", "0.05"), ("0.01", "0.01", "1.0"), ("0.1", "0.5", "0.0"),
        ("6.0", "23.1", "24.0"), ("1", "1")])


def flume_124():
    case = os.path.join(HERE, "flume-124")
    imax, jmax, dx = 124, 185, 1.0
    ib = (1, 11, 86, imax - 2, 1, 84, 103, jmax - 2)

    def depth(i, j):
        if not 84 <= j <= 102:
            return -1.0
        x = (i - 1) * dx
        h = 3.0 if x <= 30.0 else 3.0 - (x - 30.0) / 20.0
        return round(h, 3) if h > 0.0 else -1.0

    grid_file(os.path.join(case, "input", "depth_d"), imax, jmax, dx, ib, "flume 1:20", depth)
    grid_file(os.path.join(case, "input", "addfd_d"), imax, jmax, dx, ib, "no damping",
              lambda i, j: 0.0)
    points(os.path.join(case, "input", "pnt"), [(20, 93), (50, 93), (70, 93), (80, 93), (85, 90)])
    control(os.path.join(case, "calcnd_d"), [
        ("0.6", "4.0", "10.0"), ("1", "10.0", "0.0"), ("0.0", "3.0", "0.05"),
        ("1", "0.5", "0.05"), ("0.01", "0.01", "1.0"), ("0.05", "0.25", "0.0"),
        ("8.0", "24.0", "36.0"), ("0", "1")])


def basin_166():
    case = os.path.join(HERE, "basin-166")
    imax, jmax, dx = 166, 185, 4.0
    ib = (1, 11, 76, imax - 2, 40, 48, 176, jmax - 2)

    def depth(i, j):
        if j < 40:
            return -1.0
        x = (i - 1) * dx
        h = 5.0 if x <= 200.0 else 5.0 - (x - 200.0) / 25.0
        return round(h, 3) if h > 0.0 else -1.0

    grid_file(os.path.join(case, "input", "depth_d"), imax, jmax, dx, ib, "basin 1:25", depth)
    grid_file(os.path.join(case, "input", "addfd_d"), imax, jmax, dx, ib, "no damping",
              lambda i, j: 0.0)
    points(os.path.join(case, "input", "pnt"), [(30, 100), (60, 120)])
    control(os.path.join(case, "calcnd_d"), [
        ("1.0", "6.0", "0.0"), ("-1", "10.0", "0.0"), ("0.2", "0.0", "0.05"),
        ("0", "0.6", "0.05"), ("0.01", "0.01", "1.0"), ("0.2", "1.0", "0.0"),
        ("6.0", "28.8", "30.0"), ("2", "1")])
    # Two spectra of 20 components, at rows 160 and 60 (in this order), the
    # second 20 % lower; JONSWAP-like amplitudes, directions within +-0.3 rad,
    # phases from a fixed sequence.
    lines = ["%5d" % 2]
    for jrp, scale in ((160, 0.8), (60, 1.0)):
        lines.append("%5d%5d%10.1f%5d" % (20, 3, 3.3, jrp))
        for n in range(20):
            f = 0.10 + 0.01 * n
            a = scale * 0.12 * math.exp(-((f - 0.16) / 0.04) ** 2)
            th = 0.3 * math.sin(1.7 * n + 0.4)
            ph = (2.399963 * n) % 6.2831853
            lines.append("".join("%15.6E" % v for v in (f, a, th, ph)))
    write(os.path.join(case, "spectdat.in"), lines)


def channel_friction_124():
    case = os.path.join(HERE, "channel-friction-124")
    imax, jmax, dx = 124, 185, 0.1
    ib = (1, 11, 102, imax - 2, 1, 90, 98, jmax - 2)

    # Rows 90..97 wet, walls on both sides. Flat 0.45 m up to x = 4 m, a
    # 1:20 slope up to 0.2 m at x = 9 m, flat 0.2 m up to the end of the
    # east absorbing layer (column 122); the faces change from FF2 to FF1
    # at x = 7 m (face depth 0.3 m), inside the inner area.
    def depth(i, j):
        if not 90 <= j <= 97 or i > imax - 2:
            return -1.0
        x = (i - 1) * dx
        h = 0.45 if x <= 4.0 else max(0.2, 0.45 - (x - 4.0) / 20.0)
        return round(h, 3)

    grid_file(os.path.join(case, "input", "depth_d"), imax, jmax, dx, ib, "friction channel",
              depth)
    grid_file(os.path.join(case, "input", "addfd_d"), imax, jmax, dx, ib, "no damping",
              lambda i, j: 0.0)
    points(os.path.join(case, "input", "pnt"), [(20, 93), (50, 94), (70, 93), (95, 94)])
    control(os.path.join(case, "calcnd_d"), [
        ("0.02", "1.0", "0.0"), ("1", "10.0", "0.0"), ("0.0", "0.45", "0.05"),
        ("0", "0.5", "0.05"), ("0.05", "0.01", "0.3"), ("0.02", "0.1", "0.0"),
        ("3.0", "20.0", "32.0"), ("0", "1")])


if __name__ == "__main__":
    shoal_beach_short()
    flume_124()
    basin_166()
    channel_friction_124()
