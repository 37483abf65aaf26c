#!/usr/bin/env python3
"""Figures and pictures of a finished shoal-beach run, from its output files.

usage: summarize.py [--first DIR] [--no-shoal DIR] [--no-shoal-first DIR]
                    [--pictures DIR]

Reads the run of this folder (output/, calcnd_d) and prints the set-up, the
resolution, the statistics along the centre row and across the area, the
surf zone and the mean level: every figure that the README quotes. The
options add runs of the variants that make_inputs.py writes:

  --first DIR           the same case ended in the middle of the statistics
                        window: prints the two halves of the window side by
                        side. The first half is that run's own statistics;
                        the second half is the whole run's sums (heights
                        squared, counted heights, periods, levels) less the
                        first half's, which is exact because the flow does not
                        depend on where the window starts or ends.
  --no-shoal DIR        the beach without the shoal, run like this case:
                        prints the height with the shoal over the height
                        without it, the shoal's own effect.
  --no-shoal-first DIR  that variant ended in the middle: the same ratio in
                        each half of the window.
  --pictures DIR        where the pictures go (default output/); drawn only
                        when matplotlib can be imported.

Only the standard library is needed for the figures.
"""
import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "validation"))
import wtcase  # noqa: E402  (the reader of the program's files)

JC = 93                    # centre row of the inner area, (J0 + J1) / 2: the profile of "eh"
# columns of the key-figure table along the centre row, with what lies there
TABLE = [(26, "generation line"), (41, "flat, seaward of the shoal"), (68, "shoal crest"),
         (81, "toe of the beach, shoal's lee flank"), (101, "lee of the shoal"), (121, ""),
         (136, ""), (146, ""), (151, ""), (154, "last column before the east layer")]
SECTIONS = (68, 101, 121)  # columns of the along-shore sections (x = 100.5, 150, 180 m)
SECTION_ROWS = range(13, 176, 10)  # every 15 m from y = 18 m to 258 m


def ratios(ns, iwtp):
    """The program's wave-height ratios RLH (on the standard deviation) and RLG
    (on the mean counted height) for a sea it synthesises itself."""
    if ns == 1:
        return 2.828, 1.0
    if iwtp == 1:
        return 4.004, 1.597
    if iwtp == 2:
        return 3.8, 1.565
    raise SystemExit("summarize.py: the ratios of a component file are not known here")


def direction(a, b):
    """Direction of (a, b) in degrees from +x, counter-clockwise, in (-180, 180]."""
    if a == 0.0 and b == 0.0:
        return float("nan")
    return math.degrees(math.atan2(b, a))


class Run:
    """The statistics of one finished run, cell by cell (grid[j - 1][i - 1])."""

    def __init__(self, folder):
        self.folder = folder
        with open(os.path.join(folder, "calcnd_d"), newline="") as f:
            rec = f.read().splitlines()

        def fields(n):
            return [rec[n][k:k + 10] for k in range(0, 30, 10)]
        self.H13, self.T13, self.THETA = (float(v) for v in fields(2))
        ns, smax, tlimit = fields(3)
        self.NS, self.Smax, self.TLIMIT = int(ns), float(smax), float(tlimit)
        ibrk, rb, _ = fields(5)
        self.IBRK, self.RB = int(ibrk), float(rb)
        self.DT = float(fields(7)[0])
        self.TTIN, self.TSVE, self.TEND = (float(v) for v in fields(8))
        self.IWTP = int(fields(9)[1])
        self.RLH, self.RLG = ratios(self.NS, self.IWTP)
        out = os.path.join(folder, "output")
        with open(os.path.join(out, "depth2"), newline="") as f:
            idx = f.read().split("\r\n")[:2]
        self.IS, self.I0, self.I1, self.IE = (int(idx[0][k:k + 10]) for k in range(0, 40, 10))
        self.DX = float(idx[0][40:50])
        self.JS, self.J0, self.J1, self.JE = (int(idx[1][k:k + 10]) for k in range(0, 40, 10))
        self.dep = wtcase.final(folder, "depth2", "depth2", skip=2)
        self.hs = wtcase.final(folder, "h13", "HRMS")
        self.hc = wtcase.final(folder, "h", "HAKOU")
        self.nwave = wtcase.final(folder, "nwave", "NWAVE")
        eavg = wtcase.read_grids(folder, "eavg")
        self.eavg, self.level = eavg["EAVG"][-1], eavg["EAVG2"][-1]
        cw1 = wtcase.read_grids(folder, "cwavg1")
        self.cx, self.cy = cw1["AVGCWX"][-1], cw1["AVGCWY"][-1]
        self.period, self.ndirc = cw1["SYUKI"][-1], cw1["NDIRC"][-1]
        cw2 = wtcase.read_grids(folder, "cwavg2")
        self.px, self.py = cw2["AGCWX2"][-1], cw2["AGCWY2"][-1]
        # half steps in the window: from NSVE to the last one, both counted
        nsve = 2 * int(self.TSVE / self.DT + 0.10000000149011612)
        nstep = 0
        while True:
            nstep += 2
            if nstep * (0.5 * self.DT) >= self.TEND:
                break
        self.N2 = nstep - nsve + 1 if nsve >= 1 else nstep

    def x(self, i):
        return (i - 1) * self.DX

    def y(self, j):
        return (j - 1) * self.DX

    def sums(self, i, j):
        """The window sums of a cell: n, sum of eta^2, sum of eta, counted waves,
        sum of their heights, sum of their periods, accepted celerities and their sums."""
        s = self.hs[j - 1][i - 1] / self.RLH
        e = self.eavg[j - 1][i - 1]
        nw = self.nwave[j - 1][i - 1]
        nd = self.ndirc[j - 1][i - 1]
        return (self.N2, self.N2 * (s * s + e * e), self.N2 * self.level[j - 1][i - 1],
                nw, nw * self.hc[j - 1][i - 1] / self.RLG, nw * self.period[j - 1][i - 1],
                nd, nd * self.cx[j - 1][i - 1], nd * self.cy[j - 1][i - 1])

    def cell(self, i, j):
        """The figures of a cell over the whole window, as the program wrote them."""
        return dict(hs=self.hs[j - 1][i - 1], hc=self.hc[j - 1][i - 1],
                    level=self.level[j - 1][i - 1], period=self.period[j - 1][i - 1],
                    dir=direction(self.cx[j - 1][i - 1], self.cy[j - 1][i - 1]))


class Rest:
    """The statistics of the part of a run's window after a shorter run of the same
    case ended: the whole run's sums less the shorter run's."""

    def __init__(self, whole, first):
        self.whole, self.first = whole, first
        self.RLH, self.RLG = whole.RLH, whole.RLG

    def cell(self, i, j):
        a, b = self.whole.sums(i, j), self.first.sums(i, j)
        n, esq, esum, nw, hsum, tsum, nd, cxs, cys = (p - q for p, q in zip(a, b))
        e = self.whole.eavg[j - 1][i - 1]    # the running level the program uses at the end
        var = esq / n - e * e
        return dict(hs=self.RLH * math.sqrt(var) if var > 0.0 else 0.0,
                    hc=self.RLG * hsum / nw if nw > 0 else 0.0,
                    level=esum / n, period=tsum / nw if nw > 0 else 0.0,
                    dir=direction(cxs / nd, cys / nd) if nd > 0 else float("nan"))


def pct(a, b):
    return 100.0 * (a / b - 1.0)


def quantile(vals, q):
    v = sorted(vals)
    return v[min(len(v) - 1, int(q * len(v)))]


def print_setup(r):
    print("== Set-up (calcnd_d, depth2)")
    print("sea: %d components of the spectrum IWTP = %d, H13 = %.2f m, T13 = %.1f s, principal "
          "direction %.0f deg, Smax = %.0f, periods below TLIMIT = %.1f s dropped; ramp %.0f s"
          % (r.NS, r.IWTP, r.H13, r.T13, r.THETA, r.Smax, r.TLIMIT, r.TTIN))
    print("run: DT = %.3f s (%d steps per period T13) to TEND = %.0f s; statistics from TSVE = %.0f s:"
          " a window of %.0f s = %.1f periods T13, %d half steps"
          % (r.DT, round(r.T13 / r.DT), r.TEND, r.TSVE, r.TEND - r.TSVE,
             (r.TEND - r.TSVE) / r.T13, r.N2))
    print("breaking: IBRK = %d, RB = %.2f (used as %.2f for a spread sea)"
          % (r.IBRK, r.RB, r.RB * (0.8 if r.NS != 1 else 1.0)))
    wet = [(i, j) for j in range(1, 186) for i in range(1, 226) if r.dep[j - 1][i - 1] > 0.0]
    shore = max(r.x(i) for i, j in wet if j == JC) + r.DX / 2
    crest = min(r.dep[j - 1][i - 1] for i in range(1, 226) for j in range(r.J0, r.J1)
                if 60.0 < r.x(i) < 140.0 and r.dep[j - 1][i - 1] > 0.0)
    print("grid: DX = %.1f m, %d wet cells; wet rows %d-%d (y = %.1f-%.1f m); shoreline at x = %.2f m;"
          " offshore depth %.2f m; shallowest depth over the shoal %.2f m"
          % (r.DX, len(wet), r.JS, r.JE, r.y(r.JS), r.y(r.JE), shore, r.dep[JC - 1][0], crest))
    print("layers: west columns %d-%d (x < %.1f m), generation at the west face of column %d, "
          "east from column %d (x = %.1f m, depth %.3f m), sides rows %d-%d and %d-%d"
          % (r.IS, r.I0 - 1, r.x(r.I0) - r.DX / 2, r.I0, r.I1, r.x(r.I1), r.dep[JC - 1][r.I1 - 1],
             r.JS, r.J0 - 1, r.J1, r.JE))


def print_centre_row(r, half1, half2):
    print()
    print("== Centre row J = %d (y = %.1f m), whole window" % (JC, r.y(JC)))
    print("x (m), depth (m), H from sigma (m), H from counted waves (m), H/h (from sigma),")
    print("  mean level (m), mean period (s), mean direction (deg), crest celerity / linear phase"
          " speed (m/s),")
    print("  cells per wave length of T13 and of the mean period, Courant number sqrt(g h) DT/DX")
    for i, what in TABLE:
        d = r.dep[JC - 1][i - 1]
        c = r.cell(i, JC)
        lc13, cour = wtcase.setup_line(r.DX, r.DT, d, r.T13)
        lcm = wtcase.wavlen(d, c["period"]) / r.DX
        print("%6.1f %5.2f %5.2f %5.2f %5.2f %+7.3f %5.1f %+6.1f %4.1f / %3.1f %3.0f %3.0f %5.2f  %s" % (
            r.x(i), d, c["hs"], c["hc"], c["hs"] / d, c["level"], c["period"], c["dir"],
            math.hypot(r.cx[JC - 1][i - 1], r.cy[JC - 1][i - 1]),
            math.hypot(r.px[JC - 1][i - 1], r.py[JC - 1][i - 1]), lc13, lcm, cour, what))
    print("(T13/1.2 = %.2f s, the mean period that the phase-speed output takes for a spread sea)"
          % (r.T13 / 1.2))
    if half1 is None:
        return
    print()
    print("== The two halves of the window (first %.0f-%.0f s, second %.0f-%.0f s) and the whole"
          % (r.TSVE, half1.TEND, half1.TEND, r.TEND))
    print("x (m): H from sigma (m) first / second / whole; H counted (m) first / second / whole;"
          " mean level (m) first / second; mean period (s) first / second")
    worst = {}
    for i, _ in TABLE:
        a, b, w = half1.cell(i, JC), half2.cell(i, JC), r.cell(i, JC)
        print("%6.1f  %5.2f %5.2f %5.2f   %5.2f %5.2f %5.2f   %+7.3f %+7.3f   %5.1f %5.1f" % (
            r.x(i), a["hs"], b["hs"], w["hs"], a["hc"], b["hc"], w["hc"], a["level"], b["level"],
            a["period"], b["period"]))
        for k in ("hs", "hc", "period"):
            dev = abs(pct(a[k], b[k]))
            if dev > worst.get(k, (0.0,))[0]:
                worst[k] = (dev, r.x(i))
    print("largest difference of the halves in this table: H from sigma %.1f %% (x = %.1f m), "
          "H counted %.1f %% (x = %.1f m), mean period %.1f %% (x = %.1f m)"
          % (worst["hs"] + worst["hc"] + worst["period"]))
    cells = [(i, j) for j in range(r.J0, r.J1) for i in range(r.I0, r.I1)]
    # the halves' sigma use the running level at their own end, so the whole need not lie
    # exactly between them
    outside = []
    for i, j in cells:
        a, b, w = half1.cell(i, j)["hs"], half2.cell(i, j)["hs"], r.hs[j - 1][i - 1]
        if not min(a, b) <= w <= max(a, b):
            outside.append(min(abs(w - a), abs(w - b)))
    print("H from sigma of the whole window lies between those of its halves in %d of the %d cells"
          " of the inner area, in the others within %.4f m of the nearer one"
          % (len(cells) - len(outside), len(cells), max(outside, default=0.0)))
    for k, name in (("hs", "H from sigma"), ("hc", "H counted")):
        dev = [abs(pct(half1.cell(i, j)[k], half2.cell(i, j)[k])) for i, j in cells]
        print("%s, all %d cells of the inner area (columns %d-%d, rows %d-%d): the halves differ by"
              " a median %.1f %%, 90 %% of the cells within %.1f %%, at most %.1f %%"
              % (name, len(cells), r.I0, r.I1 - 1, r.J0, r.J1 - 1, quantile(dev, 0.5),
                 quantile(dev, 0.9), max(dev)))


def print_generation_line(r, half1, half2):
    print()
    rows = range(r.J0, r.J1)
    hs = [r.hs[j - 1][r.I0 - 1] for j in rows]
    dirs = [r.cell(r.I0, j)["dir"] for j in rows]
    print("== Generation line (column %d, x = %.1f m), rows %d-%d (y = %.1f-%.1f m, between the side"
          " layers)" % (r.I0, r.x(r.I0), r.J0, r.J1 - 1, r.y(r.J0), r.y(r.J1 - 1)))
    print("H from sigma: mean %.3f m, %.2f-%.2f m (target H13 %.2f m); H counted: mean %.3f m;"
          " mean direction %+.1f deg, %+.1f to %+.1f deg"
          % (sum(hs) / len(hs), min(hs), max(hs), r.H13,
             sum(r.hc[j - 1][r.I0 - 1] for j in rows) / len(hs),
             sum(dirs) / len(dirs), min(dirs), max(dirs)))
    if half1 is not None:
        m1 = sum(half1.cell(r.I0, j)["hs"] for j in rows) / len(hs)
        m2 = sum(half2.cell(r.I0, j)["hs"] for j in rows) / len(hs)
        print("mean H from sigma along these rows, first / second half: %.3f / %.3f m" % (m1, m2))


def print_sections(r, ns):
    for i in SECTIONS:
        print()
        print("== Along-shore section at x = %.1f m (column %d, depth %.2f m on the centre row):"
              " y (m): H from sigma (m)%s" % (r.x(i), i, r.dep[JC - 1][i - 1],
                                              " with the shoal, without it, their ratio"
                                              if ns else ""))
        line = []
        for j in SECTION_ROWS:
            h = r.hs[j - 1][i - 1]
            if ns:
                h0 = ns.hs[j - 1][i - 1]
                line.append("%3.0f: %4.2f %4.2f %5.3f" % (r.y(j), h, h0, h / h0))
            else:
                line.append("%3.0f: %4.2f" % (r.y(j), h))
        for k in range(0, len(line), 5 if ns else 6):
            print("  " + "   ".join(line[k:k + (5 if ns else 6)]))


def print_surf_zone(r):
    print()
    print("== Surf zone along the centre row")
    cols = [i for i in range(r.I0, r.IE + 1) if r.dep[JC - 1][i - 1] > 0.0]
    # the beach: the columns from which the depth falls steadily to the shoreline
    toe = cols[-1]
    while toe - 1 in cols and r.dep[JC - 1][toe - 2] > r.dep[JC - 1][toe - 1]:
        toe -= 1
    beach = [i for i in cols if toe <= i < r.I1]
    ipk = max(beach, key=lambda i: r.hs[JC - 1][i - 1])
    dpk = r.dep[JC - 1][ipk - 1]
    hpk = r.hs[JC - 1][ipk - 1]
    i90 = next(i for i in beach if i > ipk and r.hs[JC - 1][i - 1] < 0.9 * hpk)
    last = r.I1 - 1

    def at(i):
        d = r.dep[JC - 1][i - 1]
        return "x = %.1f m, depth %.2f m, %.0f cells per wave length of T13" % (
            r.x(i), d, wtcase.wavlen(d, r.T13) / r.DX)
    print("on the beach (from x = %.1f m, depth %.2f m) H from sigma peaks at x = %.1f m, depth %.2f m:"
          " %.2f m (H/h %.2f)" % (r.x(toe), r.dep[JC - 1][toe - 1], r.x(ipk), dpk, hpk, hpk / dpk))
    print("  it has fallen by 10 %% at %s" % at(i90))
    print("  %s" % at(next(i for i in beach if r.dep[JC - 1][i - 1] <= 0.5)))
    print("  %s (the last column before the east layer)" % at(last))
    coarse = next(i for i in beach if wtcase.wavlen(r.dep[JC - 1][i - 1], r.T13) / r.DX < 15.0)
    print("  fewer than 15 cells from x = %.1f m, depth %.2f m (%.1f cells) on" % (
        r.x(coarse), r.dep[JC - 1][coarse - 1],
        wtcase.wavlen(r.dep[JC - 1][coarse - 1], r.T13) / r.DX))
    seaward = [i for i in cols if i < r.I1]
    ratio = {i: r.hs[JC - 1][i - 1] / r.dep[JC - 1][i - 1] for i in cols}
    imax = max(seaward, key=lambda i: ratio[i])
    print("H/h (from sigma) seaward of the east layer: at most %.2f (x = %.1f m, depth %.2f m)"
          % (ratio[imax], r.x(imax), r.dep[JC - 1][imax - 1]))
    for lim in (0.5, 0.6, 0.7):
        first = next((i for i in seaward if ratio[i] > lim), None)
        if first is not None:
            print("  H/h first exceeds %.1f at %s" % (lim, at(first)))
    inside = [i for i in cols if i >= r.I1]
    print("in the east layer (columns %d-%d, depth %.2f-%.2f m): H from sigma %.2f-%.2f m,"
          " H/h %.2f-%.2f" % (inside[0], inside[-1], r.dep[JC - 1][inside[0] - 1],
                              r.dep[JC - 1][inside[-1] - 1],
                              min(r.hs[JC - 1][i - 1] for i in inside),
                              max(r.hs[JC - 1][i - 1] for i in inside),
                              min(ratio[i] for i in inside), max(ratio[i] for i in inside)))
    lv = {i: r.level[JC - 1][i - 1] for i in cols}
    ilo = min(seaward, key=lambda i: lv[i])
    print("mean level since TSVE: lowest %+.3f m (x = %.1f m, depth %.2f m), %+.3f m at the generation"
          " line, %+.3f m at x = %.1f m (depth %.2f m), %+.3f m at the last wet cell (x = %.1f m)"
          % (lv[ilo], r.x(ilo), r.dep[JC - 1][ilo - 1], lv[r.I0], lv[last], r.x(last),
             r.dep[JC - 1][last - 1], lv[cols[-1]], r.x(cols[-1])))


def print_shoal_effect(r, ns, half1, half2, ns1, ns2):
    print()
    print("== The shoal's effect: H from sigma with the shoal over H without it (same sea and run)")
    cells = [(i, j) for j in range(r.J0, r.J1) for i in range(r.I0, r.I1)]
    ratio = {(i, j): r.hs[j - 1][i - 1] / ns.hs[j - 1][i - 1] for i, j in cells}
    hi = max(cells, key=lambda c: ratio[c])
    lo = min(cells, key=lambda c: ratio[c])
    print("inner area: largest ratio %.3f at x = %.1f m, y = %.1f m; smallest %.3f at x = %.1f m,"
          " y = %.1f m" % (ratio[hi], r.x(hi[0]), r.y(hi[1]), ratio[lo], r.x(lo[0]), r.y(lo[1])))
    up = [ratio[(i, j)] for i, j in cells if r.x(i) <= 50.0]
    print("seaward of the shoal (x <= 50 m): %.3f-%.3f" % (min(up), max(up)))
    print("share of the inner area with a ratio above 1.05: %.1f %%, below 0.95: %.2f %%"
          % (100.0 * sum(v > 1.05 for v in ratio.values()) / len(cells),
             100.0 * sum(v < 0.95 for v in ratio.values()) / len(cells)))
    print("centre row: " + "  ".join("x %.0f: %.3f" % (r.x(i), ratio[(i, JC)])
                                     for i, _ in TABLE if (i, JC) in ratio))
    for i in SECTIONS[1:]:
        sec = [ratio[(i, j)] for j in range(r.J0, r.J1)]
        print("across x = %.1f m (rows %d-%d): %.3f-%.3f" % (r.x(i), r.J0, r.J1 - 1, min(sec), max(sec)))
    if half1 is not None and ns1 is not None:
        print("the ratio in each half of the window, first / second:")
        print("  " + "  ".join("x %.0f: %.3f/%.3f" % (
            r.x(i), half1.cell(i, JC)["hs"] / ns1.cell(i, JC)["hs"],
            half2.cell(i, JC)["hs"] / ns2.cell(i, JC)["hs"]) for i, _ in TABLE if (i, JC) in ratio))
        dev = [abs(half1.cell(i, j)["hs"] / ns1.cell(i, j)["hs"]
                   - half2.cell(i, j)["hs"] / ns2.cell(i, j)["hs"]) for i, j in cells]
        print("  inner area: the two halves' ratios differ by a median %.3f, 90 %% of the cells within"
              " %.3f, at most %.3f" % (quantile(dev, 0.5), quantile(dev, 0.9), max(dev)))


def draw(r, ns, folder):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        import numpy as np
    except ImportError:
        print()
        print("(no pictures: matplotlib cannot be imported)")
        return
    plt.rcParams.update({"font.size": 10})
    os.makedirs(folder, exist_ok=True)
    icols = range(1, 166)
    jrows = range(1, 186)
    xe = [r.x(i) - r.DX / 2 for i in icols] + [r.x(icols[-1]) + r.DX / 2]
    ye = [r.y(j) - r.DX / 2 for j in jrows] + [r.y(jrows[-1]) + r.DX / 2]
    dep = np.array([[r.dep[j - 1][i - 1] for i in icols] for j in jrows])
    land = dep <= 0.0
    xc = [r.x(i) for i in icols]
    yc = [r.y(j) for j in jrows]

    def frame(ax):
        wet = np.where(land, np.nan, dep)
        ax.contour(xc, yc, wet, levels=[0.25, 0.5, 1.5, 2.5, 2.75, 2.95], colors="k",
                   linewidths=0.5)
        cs = ax.contour(xc, yc, wet, levels=[1.0, 2.0], colors="k", linewidths=0.8)
        ax.clabel(cs, fmt="%.0f m", fontsize=9)
        for xl in (r.x(r.I0) - r.DX / 2, r.x(r.I1) - r.DX / 2):
            ax.axvline(xl, color="0.3", ls="--", lw=0.8)
        for yl in (r.y(r.J0) - r.DX / 2, r.y(r.J1) - r.DX / 2):
            ax.axhline(yl, color="0.3", ls="--", lw=0.8)
        ax.set_xlabel("x (m)")
        ax.set_ylabel("y (m)")
        ax.set_aspect("equal")
        ax.set_xlim(xe[0], xe[-1])
        ax.set_ylim(ye[0], ye[-1])

    hs = np.array([[r.hs[j - 1][i - 1] for i in icols] for j in jrows])
    fig, ax = plt.subplots(figsize=(7.0, 6.4))
    m = ax.pcolormesh(xe, ye, np.ma.masked_where(land, hs), cmap="viridis", vmin=0.0,
                      vmax=round(float(hs[~land].max()) + 0.05, 1), shading="flat")
    fig.colorbar(m, ax=ax, shrink=0.85, label='H13 from the surface variance ("h13", HRMS) (m)')
    frame(ax)
    ax.set_title("H13 over %.0f-%.0f s; depth contours 0.25, 0.5, 1, 1.5, 2, 2.5,\n2.75, 2.95 m; "
                 "dashed: generation line, east layer, side layers" % (r.TSVE, r.TEND), fontsize=10)
    save(fig, os.path.join(folder, "example-h13-map.png"))

    if ns is not None:
        # where hardly any wave is left (the layers' far parts) the quotient says nothing
        ratio = np.array([[r.hs[j - 1][i - 1] / ns.hs[j - 1][i - 1]
                           if ns.hs[j - 1][i - 1] > 0.2 * r.H13 else np.nan for i in icols]
                          for j in jrows])
        fig, ax = plt.subplots(figsize=(7.0, 6.4))
        m = ax.pcolormesh(xe, ye, np.ma.masked_invalid(ratio), cmap="RdBu_r", vmin=0.9,
                          vmax=1.1, shading="flat")
        fig.colorbar(m, ax=ax, shrink=0.85, label="H13 with the shoal / H13 without it")
        frame(ax)
        ax.set_title("The shoal's effect over %.0f-%.0f s: H13 with the shoal over H13\n"
                     "of the same run without it (blank where that is below 0.2·H13 of the\nsea); contours as in the H13 map"
                     % (r.TSVE, r.TEND), fontsize=10)
        save(fig, os.path.join(folder, "example-shoal-effect.png"))

    cols = [i for i in range(r.I0, r.IE + 1) if r.dep[JC - 1][i - 1] > 0.0]
    x = [r.x(i) for i in cols]
    d = [r.dep[JC - 1][i - 1] for i in cols]
    fig, axes = plt.subplots(3, 1, figsize=(7.0, 8.0), sharex=True)
    ax = axes[0]
    ax.plot(x, [-v for v in d], color="k", label="bottom (still-water depth, m)")
    ax.set_ylabel("bottom (m)")
    ax.set_ylim(-5.0, 0.5)
    ax2 = ax.twinx()
    ax2.plot(x, [100.0 * r.level[JC - 1][i - 1] for i in cols], color="#c23b22",
             label="mean level since TSVE (cm)")
    ax2.axhline(0.0, color="#c23b22", lw=0.5, ls=":")
    ax2.set_ylabel("mean level (cm)", color="#c23b22")
    lines = ax.get_lines() + ax2.get_lines()[:1]
    ax.legend(lines, [ln.get_label() for ln in lines], loc="upper left", fontsize=9)
    ax = axes[1]
    ax.plot(x, [r.hs[JC - 1][i - 1] for i in cols], color="#1f5fa8",
            label='from the surface variance ("h13", HRMS = RLH·σ)')
    ax.plot(x, [r.hc[JC - 1][i - 1] for i in cols], color="#2a9d4b",
            label='from counted waves ("h", HAKOU = RLG·mean height)')
    if ns is not None:
        ax.plot(x, [ns.hs[JC - 1][i - 1] for i in cols], color="#1f5fa8", ls="--", lw=0.9,
                label="from the variance, without the shoal")
    ax.set_ylabel("H13 (m)")
    ax.set_ylim(0.0, None)
    ax.legend(loc="lower left", fontsize=9)
    ax = axes[2]
    ax.plot(x, [r.hs[JC - 1][i - 1] / r.dep[JC - 1][i - 1] for i in cols], color="#1f5fa8",
            label="H13 from the variance / depth")
    ax.plot(x, [r.hc[JC - 1][i - 1] / r.dep[JC - 1][i - 1] for i in cols], color="#2a9d4b",
            label="H13 from counted waves / depth")
    ax.set_ylabel("H/h")
    ax.set_xlabel("x (m)")
    ax.set_ylim(0.0, 1.5)
    ax.legend(loc="upper left", fontsize=9)
    for ax in axes:
        ax.axvline(r.x(r.I1) - r.DX / 2, color="0.3", ls="--", lw=0.8)
        ax.grid(alpha=0.3)
    axes[0].set_title("Centre row (y = %.1f m) over %.0f-%.0f s; dashed: east layer"
                      % (r.y(JC), r.TSVE, r.TEND), fontsize=10)
    save(fig, os.path.join(folder, "example-profile.png"))
    print()
    print("pictures in %s: example-h13-map.png, %sexample-profile.png"
          % (folder, "example-shoal-effect.png, " if ns is not None else ""))


def save(fig, path):
    import matplotlib.pyplot as plt
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def main():
    ap = argparse.ArgumentParser(description="Figures and pictures of a finished shoal-beach run.")
    ap.add_argument("--first", help="this case ended in the middle of its window")
    ap.add_argument("--no-shoal", help="the variant without the shoal")
    ap.add_argument("--no-shoal-first", help="the variant without the shoal ended in the middle")
    ap.add_argument("--pictures", default=os.path.join(HERE, "output"), help="folder of the pictures")
    args = ap.parse_args()
    r = Run(HERE)
    half1 = half2 = ns = ns1 = ns2 = None
    if args.first:
        half1 = Run(args.first)
        half2 = Rest(r, half1)
    if args.no_shoal:
        ns = Run(args.no_shoal)
        if args.no_shoal_first:
            ns1 = Run(args.no_shoal_first)
            ns2 = Rest(ns, ns1)
    print_setup(r)
    print_centre_row(r, half1, half2)
    print_generation_line(r, half1, half2)
    print_sections(r, ns)
    print_surf_zone(r)
    if ns is not None:
        print_shoal_effect(r, ns, half1, half2, ns1, ns2)
    draw(r, ns, args.pictures)


if __name__ == "__main__":
    main()
