#!/usr/bin/env python3
"""Mase & Kirby (1992), run 2: random waves (peak 1 Hz) shoaling and
breaking on a 1:20 plane slope.

A flume of two wet rows between walls (rows 3 and 4 of wavetrans-225): a
west absorbing layer over the flat 0.47 m bottom, the generation line
0.2 m before the toe, the slope up to the still shoreline 9.4 m from the
toe, land beyond. The flume is driven by the measured record at the toe
(gauge 1): its first 204.8 s (4096 samples) are split by a discrete Fourier
transform into the components between 0.5 and 2.0 Hz (97.5 % of the
record's variance), which go to the program as a component file with their
measured amplitudes and phases, so the model repeats that stretch of the
record every 204.8 s. Twelve output points stand at the cells of the gauge
depths; their significant height Hm0 = 4.004 x standard deviation over one
such period of the model is compared with that of the measured record over
the same 204.8 s (shifted by the travel time to the gauge).

usage: mase_kirby.py EXE WORKDIR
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
                    "mase_kirby1992_random_waves_slope.csv")
IMAX = 225
H_FLAT, SLOPE = 0.47, 1.0 / 20.0
DX, DT = 0.05, 0.005
WEST, FLAT = 24, 4           # layer cells west of the generation line, flat cells east of it
NREC, DTREC = 4096, 0.05     # the stretch of the record that drives the flume
F_LO, F_HI = 0.5, 2.0
T_START = 30.0               # statistics and time series from here, one record period on
BOUND_RMS = 0.046            # rms relative Hm0 error over the gauges
BOUND_MAX = 0.065            # largest relative Hm0 error at one gauge


def depth_at(x):
    h = H_FLAT if x <= 0.0 else H_FLAT - x * SLOPE
    return h if h > 0.0 else -1.0


def fft(a):
    """Radix-2 discrete Fourier transform, X(m) = sum a(n) exp(-2 pi i m n / N)."""
    n = len(a)
    if n == 1:
        return list(a)
    even, odd = fft(a[0::2]), fft(a[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def hm0(series):
    m = sum(series) / len(series)
    return 4.004 * math.sqrt(sum((v - m) ** 2 for v in series) / len(series))


def group_delay(x, f):
    """Travel time (s) of linear waves of frequency f from the toe to x."""
    t, n = 0.0, 200
    for k in range(n):
        h = depth_at((k + 0.5) * x / n)
        w = 2 * math.pi * f
        kh = w * w * h / 9.8
        for _ in range(50):
            kh = w * w * h / 9.8 / math.tanh(kh)
        kk = kh / h
        c = w / kk
        cg = 0.5 * c * (1 + 2 * kh / math.sinh(2 * kh))
        t += x / n / cg
    return t


def main():
    exe, work = sys.argv[1], sys.argv[2]
    src, header, rows = wtcase.read_csv(DATA)
    depths = [int(name[5:]) / 1000.0 for name in header[1:]]
    records = [[float(r[k + 1]) for r in rows] for k in range(len(depths))]

    # Components of the driving stretch at the toe.
    g1 = records[0][:NREC]
    mean = sum(g1) / NREC
    X = fft([complex(v - mean) for v in g1])
    period = NREC * DTREC
    x_gen = -FLAT * DX
    kw = {}
    comps = []
    for m in range(1, NREC // 2):
        f = m / period
        if not F_LO <= f <= F_HI:
            continue
        a = 2.0 * abs(X[m]) / NREC
        phi = cmath.phase(X[m])  # eta = a cos(2 pi f t + phi) at the toe
        k = 6.2831853 / wtcase.wavlen(H_FLAT, 1.0 / f)
        kw[m] = k
        # the program's component is a sin(k x + PHN - 2 pi f t), x from the generation line
        ph = (0.5 * math.pi - phi - k * (0.0 - x_gen)) % (2 * math.pi)
        comps.append((f, a, 0.0, ph))
    wtcase.write_components(work, comps)

    I0 = WEST + 1

    def x_of(i):
        return x_gen + (i - I0 + 0.5) * DX

    shore = max(i for i in range(1, IMAX + 1) if depth_at(x_of(i)) > 0.0)
    if shore > IMAX - 3:
        sys.exit("the flume does not fit: last wet column %d" % shore)
    # the cells at the gauge depths: centres nearest x = (0.47 - h) * 20
    cols = [min(range(I0, shore + 1), key=lambda i: abs(x_of(i) - (H_FLAT - h) / SLOPE)) for h in depths]
    # and every fifth cell (0.25 m) from the toe to the shore, for the plots
    line_cols = list(range(I0 + FLAT, shore + 1, 5))
    block = (1, I0, IMAX - 2, IMAX - 2, 3, 3, 5, wtcase.JMAX - 2)
    wtcase.write_inputs(work, IMAX, DX, block, "Mase-Kirby run 2",
                        lambda i, j: round(depth_at(x_of(i)), 5) if j in (3, 4) else -1.0,
                        points=[(i, 4) for i in cols + line_cols])
    t_end = T_START + period
    wtcase.write_control(work, [
        ("0.066", "0.952", "0.0"), ("-1", "999.0", "0.0"),
        ("0.0", "%.3f" % H_FLAT, "0.005"), ("1", "0.5", "0.005"),
        ("0.0", "0.0", "1.0"), ("%.4f" % DT, "0.05", "0.0"),
        ("10.0", "%.2f" % T_START, "%.2f" % t_end), ("0", "1")])
    wtcase.run(exe, work)

    series = wtcase.read_series(work, len(cols) + len(line_cols))
    # record k holds the time k * TDEL; keep those after T_START, one record period
    n_start = int(round(T_START / 0.05))
    model = [[rec[0][g] for rec in series[n_start:n_start + NREC]]
             for g in range(len(cols) + len(line_cols))]
    hm_model = [hm0(s) for s in model[:len(cols)]]
    line = [(x_of(i), hm0(s)) for i, s in zip(line_cols, model[len(cols):])]
    hm_meas = []
    for g, h in enumerate(depths):
        x = (H_FLAT - h) / SLOPE
        n0 = int(round(group_delay(x, 1.0) / DTREC))
        hm_meas.append(hm0(records[g][n0:n0 + NREC]))
    rel = [m / d - 1.0 for m, d in zip(hm_model, hm_meas)]
    rms = math.sqrt(sum(r * r for r in rel) / len(rel))

    nl, cr = wtcase.setup_line(DX, DT, H_FLAT, 1.0)
    nl_b, cr_b = wtcase.setup_line(DX, DT, 0.1, 1.0)
    print("Mase & Kirby (1992) run 2: %d components %.1f-%.1f Hz from the toe record, %.1f s long"
          % (len(comps), F_LO, F_HI, period))
    print("set-up: DX = %.3f m, DT = %.4f s (%d steps per peak period), %.1f cells per peak wave "
          "length at the toe (Courant %.2f), %.1f at 0.10 m depth (Courant %.2f)"
          % (DX, DT, round(1.0 / DT), nl, cr, nl_b, cr_b))
    print("gauge depth (m), x (m), Hm0 measured, model (m), error")
    for g, h in enumerate(depths):
        print("  %.3f %5.2f  %.4f %.4f %+6.1f %%" % (h, x_of(cols[g]), hm_meas[g], hm_model[g], 100 * rel[g]))
    with open(os.path.join(work, "result.json"), "w") as f:
        json.dump({"depth": depths, "x": [x_of(i) for i in cols], "meas": hm_meas,
                   "model": hm_model, "line": line}, f)
    ok = wtcase.check("largest Hm0 error at one gauge", max(abs(r) for r in rel), BOUND_MAX)
    ok &= wtcase.check("rms relative Hm0 error over the gauges", rms, BOUND_RMS)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
