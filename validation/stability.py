#!/usr/bin/env python3
"""The largest stable Courant number of a flat basin.

A basin of LENGTH x 28 wet cells (columns 2..LENGTH+1, rows 3..30) of one
depth, closed by walls (land) on all four sides: a west absorbing layer of
WEST cells ends at the generation column I0, the east side is a bare wall
that reflects the wave back to the generation line, no side layers. A wave
along x (a regular wave, or a sea of NS components) enters at the
generation line, ramped up over two periods; no breaking, no friction. A
run is stable when it lasts its PERIODS periods and ends with status 0; it
is unstable when the program stops it with status 3 (a surface no longer
finite, or beyond ten times the depth). The Courant number is
C = DT sqrt(9.8 h)/DX, and DT is the one written to the control file.

usage: stability.py EXE WORKDIR --depth H [options] (--courant C | --bisect LO HI)
  --dx DX          cell size (m, default 1)
  --west W         cells of the west layer, IS = I0 - W (default 10)
  --gen I0         generation column (default 2 + W: the layer starts at the west wall)
  --length N       wet columns (default 120)
  --height F       wave height F h (default 0.05)
  --period T       period (s; default: the one of a wave 80 cells long, to 0.1 s)
  --periods N      length of the run in periods (default 40)
  --ns N           components of an irregular sea (default 1: a regular wave)
  --tol D          width of the final bisection bracket in C (default 0.01)
--courant runs once and prints the outcome; --bisect first runs LO (must be
stable) and HI (must be unstable), then halves the bracket until it is
narrower than --tol and prints the largest stable C found and the smallest
unstable C with the time its run blew up. Every C printed is the one of the DT
written to the control file (DT rounded to its field), to as many decimals as
--courant needs to write that DT again: --courant with a printed C repeats
that run. The runs go one after the other in WORKDIR; EXE is any of the three
programs (its IMAX from its name, else 225).
"""
import argparse
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wtcase  # noqa: E402

G = 9.8
ROWS = (3, 30)          # the wet rows, between the land of rows 1-2 and 31-
WAVE_CELLS = 80         # default wave length, in cells


def capacity(exe):
    m = re.search(r"-(\d+)(\.exe)?$", os.path.basename(exe))
    return int(m.group(1)) if m else 225


def period_of(h, length):
    """The period (to 0.1 s) of a wave of the given length in the model's equations."""
    lo, hi = 0.1, 1000.0
    for _ in range(100):
        mid = 0.5 * (lo + hi)
        if wtcase.wavlen(h, mid) < length:
            lo = mid
        else:
            hi = mid
    return round(0.5 * (lo + hi), 1)


def dt_field(dt):
    """DT as written: ten columns, as many decimals as fit."""
    for d in range(8, 0, -1):
        s = "%.*f" % (d, dt)
        if len(s) <= 10:
            return s
    sys.exit("DT %g does not fit its field" % dt)


def dt_of(a, c):
    """The DT written for a run at Courant number c."""
    return dt_field(c * a.dx / math.sqrt(G * a.depth))


def courant_text(a, dt):
    """The C of the DT written, to the fewest decimals (three at least) from which
    --courant writes that DT again."""
    c = dt * math.sqrt(G * a.depth) / a.dx
    field = dt_field(dt)
    for d in range(3, 18):
        s = "%.*f" % (d, c)
        if dt_of(a, float(s)) == field:
            return s
    sys.exit("no Courant number writes DT %s again" % field)


def build(a, imax, work):
    I0 = a.gen if a.gen else 2 + a.west
    IS = I0 - a.west
    last = a.length + 1
    if IS < 1 or I0 > last or last > imax - 3:
        sys.exit("the layout does not fit: IS %d, I0 %d, last wet column %d, IMAX %d"
                 % (IS, I0, last, imax))
    # no east layer (I1 = IE); the north layer's reference depth is land
    block = (IS, I0, imax - 2, imax - 2, ROWS[0], ROWS[0], ROWS[1] + 1, wtcase.JMAX - 2)
    wtcase.write_inputs(work, imax, a.dx, block, "flat basin",
                        lambda i, j: a.depth if 2 <= i <= last and ROWS[0] <= j <= ROWS[1]
                        else -1.0)
    return IS, I0


def control(a, work, dt):
    H = a.height * a.depth
    T = a.period
    ns, iwtp = a.ns, 1
    wtcase.write_control(work, [
        ("%.5f" % H, "%.2f" % T, "0.0"), (str(ns), "999.0", "0.0"),
        ("0.0", "%.3f" % a.depth, "0.01"), ("0", "0.5", "0.01"),
        ("0.0", "0.0", "1.0"), (dt_field(dt), "%.2f" % T, "0.0"),
        ("%.2f" % (2 * T), "0.0", "%.2f" % (a.periods * T)), ("0", str(iwtp))])


def attempt(a, exe, work, c):
    """One run at Courant number c: (C of the DT written, status, time reached)."""
    dt = float(dt_of(a, c))
    control(a, work, dt)
    r = subprocess.run([os.path.abspath(exe)], cwd=work, stdin=subprocess.DEVNULL,
                       capture_output=True)
    text = r.stdout.decode("latin-1") + r.stderr.decode("latin-1")
    with open(os.path.join(work, "console.txt"), "w") as f:
        f.write(text)
    t = a.periods * a.period
    m = re.search(r"UNSTABLE RUN:.*?TIME =\s*([0-9.]+)", text)
    if m:
        t = float(m.group(1))
    c_written = courant_text(a, dt)
    if r.returncode not in (0, 3):
        sys.exit("run at C %s ended with status %d:\n%s" % (c_written, r.returncode, text[-600:]))
    print("  C %s (DT %s s): status %d, %s" % (
        c_written, dt_field(dt), r.returncode,
        "%d periods" % a.periods if r.returncode == 0 else "blew up at %.1f s" % t), flush=True)
    return c_written, r.returncode, t


def main():
    p = argparse.ArgumentParser(description="largest stable Courant number of a flat basin")
    p.add_argument("exe")
    p.add_argument("work")
    p.add_argument("--depth", type=float, required=True)
    p.add_argument("--dx", type=float, default=1.0)
    p.add_argument("--west", type=int, default=10)
    p.add_argument("--gen", type=int, default=0)
    p.add_argument("--length", type=int, default=120)
    p.add_argument("--height", type=float, default=0.05)
    p.add_argument("--period", type=float, default=0.0)
    p.add_argument("--periods", type=int, default=40)
    p.add_argument("--ns", type=int, default=1)
    p.add_argument("--tol", type=float, default=0.01)
    g = p.add_mutually_exclusive_group(required=True)
    g.add_argument("--courant", type=float)
    g.add_argument("--bisect", type=float, nargs=2, metavar=("LO", "HI"))
    a = p.parse_args()
    if not a.period:
        a.period = period_of(a.depth, WAVE_CELLS * a.dx)
    imax = capacity(a.exe)
    IS, I0 = build(a, imax, a.work)
    print("flat basin: h %.3f m, DX %.3f m (h/DX %.2f), %d x %d wet cells, IS %d, I0 %d "
          "(west layer %d cells), T %.2f s (%.1f cells per wave length), H %.4f h, %s, %d periods"
          % (a.depth, a.dx, a.depth / a.dx, a.length, ROWS[1] - ROWS[0] + 1, IS, I0, I0 - IS,
             a.period, wtcase.wavlen(a.depth, a.period) / a.dx, a.height,
             "regular wave" if a.ns == 1 else "%d components" % a.ns, a.periods), flush=True)
    if a.courant is not None:
        c, status, _ = attempt(a, a.exe, a.work, a.courant)
        sys.exit(0 if status == 0 else 3)
    lo, hi = a.bisect
    c_lo, s_lo, _ = attempt(a, a.exe, a.work, lo)
    if s_lo != 0:
        sys.exit("the lower end C %s is not stable" % c_lo)
    c_hi, s_hi, t_hi = attempt(a, a.exe, a.work, hi)
    if s_hi == 0:
        sys.exit("the upper end C %s is stable" % c_hi)
    while hi - lo > a.tol:
        mid = 0.5 * (lo + hi)
        c, status, t = attempt(a, a.exe, a.work, mid)
        if status == 0:
            lo, c_lo = mid, c
        else:
            hi, c_hi, t_hi = mid, c, t
    print("largest stable C %s (DT %s s); unstable at C %s (DT %s s, blew up at %.0f s)"
          % (c_lo, dt_of(a, float(c_lo)), c_hi, dt_of(a, float(c_hi)), t_hi))


if __name__ == "__main__":
    main()
