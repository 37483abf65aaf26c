#!/usr/bin/env python3
"""Wet generation cells in rows 1-2 and the south absorbing layer: which
layouts blow up.

The incident-wave tables hold no wave below row 3, so where the generation
columns I0-2..I0+1 are wet in rows 1-2 the generated row 3 stands beside
rows that get nothing. This script runs waves of height 0.1 h in flat
channels of wavetrans-124 (columns 2..121 wet; index block IS = 1, I0,
I1, IE = 122; south layer rows JS..J0-1 of W = J0 - JS rows, then INNER
wet rows up to J1 = J0 + INNER - 1, the north wall) and prints for each run
the status and the time and cell of a blow-up. The sets A-P have I0 = 11,
no east layer (I1 = IE, a wall at the east end) and 28 rows; the sets Q-Y
(h/DX 1-5, 31-53 cells per wave length, C 0.3-2) have I0 = 21, an east
layer from column I1 = 101 (22 columns) and 24 rows. The layouts: wet
rows from row 1 or 2 with JS = 1 or 2, and the control with rows 1-2 dry
(first wet row 3). A layout can also move the west end of the index block
and the first wet column, of all rows and of rows 1-2 alone: with IS =
I0 - 1 there is no west layer, so the cells (I0 - 1, rows 1-2) get no
damping from the south layer, which covers the columns I0..I1-1 only.

usage: generation_rows.py EXE WORKDIR [--sets A,B] [--widths 2,3]
                          [--layouts 1:1,3:1,1:3:3 | rule | west-edge]
                          [--periods N] [--courant C] [--IS N] [--west N]
                          [--west12 N] [--ns N] [--I0 N] [--I1 N]
                          [--inner N] [--jobs N]
  --sets: set names (default all, see SETS); --widths: layer widths W in
  rows (default WIDTHS); --layouts: first wet row:JS pairs (default
  LAYOUTS; first wet row 3: rows 1-2 dry; a first wet row followed by g,
  such as 2g:1, dries only the generation columns of rows 1-2), or
  first wet row:JS:J0 triples, each run once with that J0 whatever
  --widths gives (1:3:3: rows 1-2 wet below JS = J0 = 3, no south layer),
  or such a triple followed by :IS:west or :IS:west:west12, a layout with
  its own west end of the index block, first wet column and first wet
  column of rows 1-2 in place of --IS, --west and --west12
  (1:1:9:20:2:21: IS = 20, rows 3 and up wet from column 2, rows 1-2 from
  column 21), or "rule": the triples of RULE_LAYOUTS, or "west-edge": the
  layouts of WEST_EDGE_LAYOUTS;
  --periods, --courant: replace the set's run length in wave periods and
  Courant number; --IS: west end of the index block (default 1);
  --west: first wet column (default 2); --west12: first wet column of rows
  1-2 (default that of --west); --ns: components (default 1, a
  regular wave; more: a spread sea of significant height 0.1 h and period
  T); --I0, --I1, --inner: replace the set's generation column, start of
  the east layer and rows north of the south layer; --jobs: runs at a time
  (default 2).
Runs are byte for byte repeatable, so any run of the same set, width and
layout gives the same line. The program refuses (status 1) the layouts
its own check refuses; to see how those runs end, use a program built
without the call of check_generation_rows in run/run.cpp.

The runs behind the README's figures of the check (128 runs, a program
built without that call):
  generation_rows.py EXE DIR --sets Q,R,S,T,U,V,W,Y --layouts rule
The runs of the channels without a west layer (IS = 20 = I0 - 1 in the
sets Q-Y; 80 runs, a program built without that call):
  generation_rows.py EXE DIR --sets Q,R,S,T,U,V,W,Y --layouts west-edge

Printed per run: the wave length L of the model's own dispersion relation
(wtcase.wavlen) and L/DX, the Courant number C = sqrt(9.8 h) DT/DX, the end
time, W, J0, the first wet row, JS, W·DX/L, the status, and for status 3 the
time and cell (I,J) the program reports, for status 0 the wave heights
HRMS of the last period in row J0 and in the centre row of the channel,
each the mean over the columns I0..I1-1 as a fraction of the 0.1 h that
enters. When a run's IS, first wet column or first wet column of rows 1-2
differs from 1, 2 and that of all rows, every line holds those three as
IS, x and x12 before the status.
"""
import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wtcase  # noqa: E402

IMAX = 124
IE = IMAX - 2
# The geometry of the sets A-P: generation column, start of the east layer
# (IE: none), wet rows from J0 northward.
I0, I1, INNER = 11, IE, 28

# name: depth h (m), cell size DX (m), period T (s), Courant number, periods
SETS = {
    "A": (0.45, 0.11, 1.0, 0.24, 150),
    "B": (0.45, 0.11, 2.0, 0.24, 150),
    "C": (0.45, 0.22, 1.0, 0.24, 150),
    "D": (0.45, 0.22, 2.0, 0.24, 150),
    "E": (1.0, 1.0, 4.0, 0.5, 150),
    "F": (1.0, 0.5, 2.0, 0.5, 150),
    "G": (6.0, 2.0, 6.0, 0.3, 150),
    "H": (1.0, 1.0, 12.0, 0.5, 150),
    "I": (0.5, 1.0, 4.0, 0.4, 150),
    "J": (3.0, 1.0, 4.0, 0.3, 150),
    "K": (2.5, 1.0, 5.0, 0.3, 150),
    "L": (0.45, 0.075, 1.0, 0.08, 100),
    "M": (0.45, 0.09, 1.0, 0.12, 150),
    "N": (0.45, 0.05625, 1.0, 0.03, 100),
    "O": (0.45, 0.11, 4.0, 0.24, 150),
    "P": (3.0, 1.0, 10.0, 0.3, 150),
    "Q": (2.0, 1.0, 8.0, 0.5, 150),
    "R": (2.0, 1.0, 9.0, 1.0, 150),
    "S": (2.0, 1.0, 12.0, 2.0, 150),
    "T": (1.8, 1.0, 12.5, 1.0, 150),
    "U": (2.5, 1.0, 8.0, 0.5, 150),
    "V": (3.0, 1.0, 6.0, 0.3, 150),
    "W": (4.0, 1.0, 6.0, 0.3, 150),
    "X": (5.0, 1.0, 6.0, 0.3, 150),
    "Y": (1.0, 1.0, 11.0, 0.5, 150),
}
# The geometry of the sets Q-Y: I0, I1, INNER.
GEOMETRY = {name: (21, 101, 24) for name in "QRSTUVWXY"}

WIDTHS = (1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16)

# (first wet row, JS)
LAYOUTS = (("1", 1), ("2", 1), ("2", 2), ("1", 2), ("3", 1))

# --layouts rule: the layouts behind the generation-row check, each with its
# own J0 and each against its dry twin (first wet row 3): rows 1-2 wet over
# a 2-row layer and below JS = J0 = 3 (no layer), only the generation cells
# of rows 1-2 dry, wet under layers up to rows 4-7 (refused) and 8 and 11.
RULE_LAYOUTS = ("1:1:3,1:3:3,1g:1:3,3:1:3,1:1:5,1:1:6,1:1:7,1:1:8,3:1:5,3:1:6,3:1:7,3:1:8,"
                "1:1:9,1g:1:9,3:1:9,1:1:12")

# --layouts west-edge: the channels of the sets Q-Y without a west layer
# (IS = 20 = I0 - 1), each with J0 9 and 12: rows 3 and up wet from
# column 2 and rows 1-2 from column 20, so that the cells (20, rows 1-2)
# lie west of the south layer; the same with only those cells dry (rows
# 1-2 from column 21); the whole channel from column 20 (no water west of
# IS) with rows 1-2 wet; and the dry twins of both channels (rows 1-2 dry).
WEST_EDGE_LAYOUTS = ("1:1:9:20:2:20,1:1:12:20:2:20,1:1:9:20:2:21,1:1:12:20:2:21,"
                     "1:1:9:20:20,1:1:12:20:20,3:1:9:20:2,3:1:12:20:2,3:1:9:20:20,3:1:12:20:20")
NAMED_LAYOUTS = {"rule": RULE_LAYOUTS, "west-edge": WEST_EDGE_LAYOUTS}


def case(work, h, dx, T, courant, periods, J0, wet0, JS, dry_generation_cells=False,
         IS=1, west=2, NS=1, geometry=(I0, I1, INNER), west12=None):
    """Writes the inputs of one run; returns DT and the end time. Rows 3 and
    up are wet from column west, rows 1-2 (from row wet0) from column west12
    (default west)."""
    i0, i1, inner = geometry
    J1 = J0 + inner - 1
    dt = courant * dx / math.sqrt(9.8 * h)
    tend = periods * T
    block = (IS, i0, i1, IE, JS, J0, J1, wtcase.JMAX - 2)

    def depth(i, j):
        if j < 3 and dry_generation_cells and i0 - 2 <= i <= i0 + 1:
            return -1.0
        first = west if j >= 3 or west12 is None else west12
        return h if first <= i <= IMAX - 3 and wet0 <= j <= J1 else -1.0

    wtcase.write_inputs(work, IMAX, dx, block, "generation rows", depth)
    wtcase.write_control(work, [
        ("%.4f" % (0.1 * h), "%.3f" % T, "0.0"), (str(NS), "10.0", "0.0"),
        ("0.0", "%.4f" % h, "0.01"), ("0", "0.6", "0.01"), ("0.01", "0.01", "1.0"),
        ("%.6f" % dt, "%.3f" % T, "0.0"), ("%.3f" % (2.0 * T), "%.3f" % (tend - T), "%.3f" % tend),
        ("0", "1")])
    return dt, tend


def row_heights(work, h, geometry, J0):
    """Wave heights HRMS of the last period (the statistics start one period
    before the end) over the inner columns I0..I1-1, as fractions of the
    height 0.1 h that enters: the mean of row J0 and of the centre row
    (J0 + J1)/2 of the channel."""
    i0, i1, inner = geometry
    grid = wtcase.final(work, "h13", "HRMS")

    def mean(j):
        row = grid[j - 1][i0 - 1:i1 - 1]
        return sum(row) / len(row) / (0.1 * h)
    return mean(J0), mean((2 * J0 + inner - 1) // 2)


def run_one(exe, work, h, geometry, J0):
    """Status of the run and, for a blow-up, its time and cell, else the
    heights of row J0 and of the centre row."""
    r = subprocess.run([os.path.abspath(exe)], cwd=work, stdin=subprocess.DEVNULL,
                       capture_output=True)
    out = r.stdout.decode("latin-1")
    m = re.search(r"UNSTABLE RUN:.*TIME =\s*([-0-9.Ee+]+)\s*CELL \(I,J\) =\s*(\d+)\s+(\d+)", out)
    if m:
        return r.returncode, "%.2f (%s,%s)" % (float(m.group(1)), m.group(2), m.group(3))
    if r.returncode != 0:
        return r.returncode, "-"
    return r.returncode, "heights %.2f %.2f" % row_heights(work, h, geometry, J0)


def ints(text):
    return tuple(int(v) for v in text.split(","))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("root")
    ap.add_argument("--sets", default=",".join(SETS))
    ap.add_argument("--widths", type=ints, default=WIDTHS)
    ap.add_argument("--layouts", default=",".join("%s:%d" % l for l in LAYOUTS))
    ap.add_argument("--periods", type=float, default=None)
    ap.add_argument("--courant", type=float, default=None)
    ap.add_argument("--IS", type=int, default=1)
    ap.add_argument("--west", type=int, default=2)
    ap.add_argument("--west12", type=int, default=None)
    ap.add_argument("--ns", type=int, default=1)
    ap.add_argument("--I0", type=int, default=None)
    ap.add_argument("--I1", type=int, default=None)
    ap.add_argument("--inner", type=int, default=None)
    ap.add_argument("--jobs", type=int, default=2)
    a = ap.parse_args()
    layouts = [l.split(":") for l in NAMED_LAYOUTS.get(a.layouts, a.layouts).split(",")]
    runs = []
    for name in a.sets.split(","):
        h, dx, T, courant, periods = SETS[name]
        courant = a.courant or courant
        periods = a.periods or periods
        i0, i1, inner = GEOMETRY.get(name, (I0, I1, INNER))
        geometry = (a.I0 or i0, a.I1 or i1, a.inner or inner)
        for layout in layouts:
            wet0, JS = layout[0], int(layout[1])
            # A J0 of the layout's own, or J0 = JS + W for each width W.
            J0s = [int(layout[2])] if len(layout) > 2 else [JS + w for w in a.widths]
            # The layout's own IS, first wet column and that of rows 1-2; a
            # layout that gives its first wet column gives that of rows 1-2.
            IS = int(layout[3]) if len(layout) > 3 else a.IS
            west = int(layout[4]) if len(layout) > 4 else a.west
            if len(layout) > 5:
                west12 = int(layout[5])
            elif len(layout) > 4 or a.west12 is None:
                west12 = west
            else:
                west12 = a.west12
            for J0 in J0s:
                work = os.path.join(a.root, "%s-c%g-p%g-j0%d-r%s-js%d-is%d-x%d-ns%d-g%d,%d,%d" % (
                    (name, courant, periods, J0, wet0, JS, IS, west, a.ns) + geometry))
                if west12 != west:
                    work += "-y%d" % west12
                dt, tend = case(work, h, dx, T, courant, periods, J0, int(wet0.rstrip("g")), JS,
                                wet0.endswith("g"), IS, west, a.ns, geometry, west12)
                runs.append((name, h, dx, T, courant, dt, tend, J0 - JS, J0, wet0, JS, geometry,
                             (IS, west, west12), work))
    # The columns IS, x, x12 only when some run moves them from their defaults,
    # so that the lines of the runs that keep them keep their form.
    columns = any(r[-2] != (1, 2, 2) for r in runs)
    edge = "%3s %3s %3s " if columns else ""
    print(("%-3s %6s %7s %6s %8s %8s %6s %6s %8s %3s %3s %4s %3s %6s " + edge + "%6s  %s") % (
        ("set", "h", "DX", "T", "DT", "L", "L/DX", "C", "TEND", "W", "J0", "wet", "JS", "W/L") +
        (("IS", "x", "x12") if columns else ()) +
        ("status", "blow-up: time (I,J) / heights: row J0, centre row")))
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        results = pool.map(lambda r: run_one(a.exe, r[-1], r[1], r[-3], r[8]), runs)
        for run, (status, t) in zip(runs, results):
            name, h, dx, T, courant, dt, tend, width, J0, wet0, JS, geometry, cols, work = run
            L = wtcase.wavlen(h, T)
            line = ("%-3s %6.2f %7.4f %6.1f %8.5f %8.3f %6.1f %6.2f %8.1f %3d %3d %4s %3d %6.2f " +
                    edge.replace("s", "d") + "%6d  %s")
            print(line % ((name, h, dx, T, dt, L, L / dx, courant, tend, width, J0, wet0, JS,
                           width * dx / L) + (cols if columns else ()) + (status, t)),
                  flush=True)


if __name__ == "__main__":
    main()
