#!/usr/bin/env python3
"""Dingemans (1994), submerged trapezoidal bar, condition A (flume scale:
T = 2.857 s, H = 0.040 m): the first three harmonic amplitudes of the
surface at the probes, where the waves shoal over the bar and break up into
free higher harmonics behind it.

A flume of two wet rows between walls (rows 3 and 4 of wavetrans-225),
DX = 0.2 m: the generation line at x = 6.42 m, where the 0.80 m flat before
the bar begins, with a west absorbing layer over that depth behind it; the
1:20 slope up to the 0.20 m crest from 11.01 m to 23.04 m, the crest to
27.04 m, the 1:10 slope down to 0.80 m at 33.07 m, the 0.80 m flat to
40.61 m, then 0.86 m, and an east absorbing layer from x = 41.3 m. The
probes of runs 01 and 02 east of the generation line are taken between the
two nearest cells (the surface interpolated linearly in x); the harmonics
of model and measurements come from a discrete Fourier transform over the
last ten periods of each record.

usage: dingemans.py EXE WORKDIR
Prints the set-up and the figures, the error figure last; ends with status 1
when a figure exceeds its bound.
"""
import cmath
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wtcase  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data",
                    "dingemans1994_submerged_bar.csv")
IMAX = 225
T, H = 2.857, 0.040
DX = 0.2
STEPS = 200                # time steps per period
PER_REC = 20               # time-series records per period
X_GEN, WEST = 6.42, 18     # generation line; layer cells behind it
X_EAST = 41.3              # the east layer starts here
PROFILE = [(0.0, 0.86), (5.22, 0.86), (6.42, 0.80), (11.01, 0.80), (23.04, 0.20),
           (27.04, 0.20), (33.07, 0.80), (40.61, 0.80), (41.82, 0.86)]
PROBES = {"01": (3.04, 9.44, 20.04, 26.04, 30.44, 37.04),
          "02": (7.04, 9.44, 24.04, 28.04, 33.64, 41.04)}
BOUNDS = (0.15, 0.06, 0.29, 0.19)  # rms error / incident amplitude: harmonics 1, 2, 3, all


def depth_at(x):
    x = max(x, X_GEN)  # the layer behind the generation line lies over the generation depth
    if x >= PROFILE[-1][0]:
        return PROFILE[-1][1]
    return wtcase.interp([p[0] for p in PROFILE], [p[1] for p in PROFILE], x)


def harmonics(series, per):
    """Amplitudes of harmonics 1..3 of a record of whole periods, `per` samples a period."""
    n = len(series)
    out = []
    for h in (1, 2, 3):
        s = sum(v * cmath.exp(-2j * math.pi * h * k / per) for k, v in enumerate(series))
        out.append(2.0 * abs(s) / n)
    return out


def main():
    exe, work = sys.argv[1], sys.argv[2]
    src, _, rows = wtcase.read_csv(DATA)
    I0 = WEST + 1

    def x_of(i):
        return X_GEN + (i - I0 + 0.5) * DX

    # Measured harmonics: the last ten periods of each record of condition A.
    meas = []
    for run_, xs in sorted(PROBES.items()):
        rec = [r for r in rows if r[0] == "A" and r[1] == run_]
        dt_rec = float(rec[1][2]) - float(rec[0][2])
        per = T / dt_rec
        n = int(round(10 * per))
        for p, x in enumerate(xs):
            if x <= X_GEN:
                continue
            # the ten periods of n samples are whole periods up to one sample
            series = [float(r[3 + p]) for r in rec[-n:]]
            meas.append((x, run_, harmonics(series, per)))

    I1 = min(i for i in range(I0, IMAX) if x_of(i) >= X_EAST)
    block = (1, I0, I1, IMAX - 2, 3, 3, 5, wtcase.JMAX - 2)
    points, where = [], []
    for x, _, _ in meas:
        i = I0 + int(math.floor((x - X_GEN) / DX - 0.5))
        w = (x - x_of(i)) / DX
        where.append((len(points), w))
        points += [(i, 4), (i + 1, 4)]
    # every fifth cell (1 m) along the flume, for the plots
    first_line = len(points)
    line_cols = list(range(I0 + 2, I1, 5))
    points += [(i, 4) for i in line_cols]
    wtcase.write_inputs(work, IMAX, DX, block, "Dingemans bar A",
                        lambda i, j: round(depth_at(x_of(i)), 5)
                        if j in (3, 4) and i <= IMAX - 2 else -1.0, points=points)
    dt = T / STEPS
    t_end = 25 * T
    wtcase.write_control(work, [
        ("%.4f" % H, "%.4f" % T, "0.0"), ("1", "999.0", "0.0"),
        ("0.0", "0.80", "0.01"), ("0", "0.5", "0.01"),
        ("0.0", "0.0", "1.0"), ("%.7f" % dt, "%.7f" % (T / PER_REC), "0.0"),
        ("%.4f" % (2 * T), "%.4f" % (t_end - 10 * T), "%.4f" % t_end), ("0", "1")])
    wtcase.run(exe, work)

    series = wtcase.read_series(work, len(points))
    last = series[-10 * PER_REC:]
    model = []
    for k, w in where:
        s = [(1 - w) * r[0][k] + w * r[0][k + 1] for r in last]
        model.append(harmonics(s, PER_REC))

    a0 = 0.5 * H
    nl = [wtcase.setup_line(DX, dt, 0.80, T / n)[0] for n in (1, 2, 3)]
    cr = wtcase.setup_line(DX, dt, 0.86, T)[1]
    print("Dingemans (1994) condition A: T = %.3f s, H = %.3f m (flume scale)" % (T, H))
    print("set-up: DX = %.2f m, DT = %.5f s (%d steps per period), %.1f / %.1f / %.1f cells per "
          "wave length of harmonics 1 / 2 / 3 at 0.80 m, %.1f at the crest (Courant %.2f at 0.86 m)"
          % (DX, dt, STEPS, nl[0], nl[1], nl[2], wtcase.setup_line(DX, dt, 0.2, T)[0], cr))
    print("probe x (m), run: measured A1 A2 A3, model A1 A2 A3 (mm), model A3 / measured A3")
    errs = ([], [], [])
    for (x, run_, a), b in zip(meas, model):
        print("  %5.2f %s: %5.1f %5.1f %5.1f   %5.1f %5.1f %5.1f   %5.2f" % (
            x, run_, 1000 * a[0], 1000 * a[1], 1000 * a[2], 1000 * b[0], 1000 * b[1], 1000 * b[2],
            b[2] / a[2]))
        for h in range(3):
            errs[h].append((b[h] - a[h]) / a0)
    rms = [math.sqrt(sum(e * e for e in v) / len(v)) for v in errs]
    rms_all = math.sqrt(sum(e * e for v in errs for e in v) / sum(len(v) for v in errs))
    line = [(x_of(i), harmonics([r[0][first_line + k] for r in last], PER_REC))
            for k, i in enumerate(line_cols)]
    with open(os.path.join(work, "result.json"), "w") as f:
        json.dump({"meas": meas, "model": model, "line": line,
                   "bottom": PROFILE}, f)
    ok = True
    for h in range(3):
        ok &= wtcase.check("rms error of harmonic %d / incident amplitude" % (h + 1), rms[h], BOUNDS[h])
    ok &= wtcase.check("rms error of harmonics 1-3 / incident amplitude", rms_all, BOUNDS[3])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
