#!/usr/bin/env python3
"""Hansen & Svendsen (1979): regular waves shoaling and breaking on a 1:34.26
plane beach, the spilling case 061071 and the plunging case 031041.

A flume of two wet rows between walls (rows 3 and 4 of wavetrans-225): a
west absorbing layer over the flat 0.36 m bottom, the generation line a
little before the toe, then the slope up to the still shoreline 12.33 m
from the toe, land beyond. The wave height from the counted waves and the
mean level since the statistics start are compared along the slope with the
measured ones; the break point is where the height peaks, in the model as
in the measurements.

usage: hansen_svendsen.py spilling|plunging EXE WORKDIR [--rb RB] [DX STEPS [WEST FLAT [EAST_H]]]
The optional values replace the case's cell size, time steps per period,
layer and flat cells and the depth at which an east layer starts (0: none),
for studies of the resolution; --rb replaces the breaking threshold RB (0.5),
for studies of the breaking.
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
                    "hansen_svendsen1979_plane_beach.csv")
IMAX = 225
H_FLAT, SLOPE = 0.36, 1.0 / 34.26
ROW = 4  # the profile row (J0 + J1)/2
RB = 0.5  # breaking threshold

# case: data label, period (s), cell size (m), time steps per period,
# west layer and flat cells before the toe, bounds of the figures
# (break-point distance m, height ratio error, rms height error / mean height,
# rms mean-level error mm)
CASES = {
    "spilling": dict(label="061071_spilling", T=1.67, dx=0.06, steps=200, west=12, flat=4,
                     bounds=(0.28, 0.19, 0.135, 1.8)),
    "plunging": dict(label="031041_plunging", T=3.33, dx=0.1, steps=200, west=40, flat=20,
                     bounds=(0.60, 0.21, 0.39, 1.2)),
}


def depth_at(x):
    h = H_FLAT if x <= 0.0 else H_FLAT - x * SLOPE
    return h if h > 0.0 else -1.0


def main():
    args = sys.argv[1:]
    rb = RB
    if "--rb" in args:
        k = args.index("--rb")
        rb = float(args[k + 1])
        del args[k:k + 2]
    case, exe, work = args[0], args[1], args[2]
    c = CASES[case]
    if len(args) > 3:
        c = dict(c, dx=float(args[3]), steps=int(args[4]))
        c["west"] = int(args[5]) if len(args) > 5 else c["west"]
        c["flat"] = int(args[6]) if len(args) > 6 else c["flat"]
        c["east_h"] = float(args[7]) if len(args) > 7 else c.get("east_h", 0.0)
    src, _, rows = wtcase.read_csv(DATA)
    meas = [(float(r[1]), float(r[3]), float(r[4])) for r in rows if r[0] == c["label"]]
    T, dx = c["T"], c["dx"]
    dt = T / c["steps"]
    I0 = c["west"] + 1
    x_gen = -c["flat"] * dx  # x of the generation line, the west face of column I0

    def x_of(i):
        return x_gen + (i - I0 + 0.5) * dx

    shore = max(i for i in range(1, IMAX + 1) if depth_at(x_of(i)) > 0.0)
    if shore > IMAX - 3:
        sys.exit("the flume does not fit: last wet column %d" % shore)
    # the east layer over the last wet cells, from the depth east_h on
    I1 = IMAX - 2
    if c.get("east_h", 0.0) > 0.0:
        I1 = min(i for i in range(I0, IMAX) if depth_at(x_of(i)) < c["east_h"])
    block = (1, I0, I1, IMAX - 2, 3, 3, 5, wtcase.JMAX - 2)
    wtcase.write_inputs(work, IMAX, dx, block, "Hansen-Svendsen " + c["label"][:6],
                        lambda i, j: round(depth_at(x_of(i)), 5) if j in (3, 4) else -1.0)
    H0 = meas[0][1]  # the height measured at the toe drives the flume
    wtcase.write_control(work, [
        ("%.4f" % H0, "%.3f" % T, "0.0"), ("1", "999.0", "0.0"),
        ("0.0", "%.3f" % H_FLAT, "0.01"), ("1", "%.3f" % rb, "0.01"),
        ("0.0", "0.0", "1.0"), ("%.6f" % dt, "%.4f" % T, "0.0"),
        ("%.3f" % (3 * T), "%.3f" % (20 * T), "%.3f" % (40 * T)), ("0", "1")])
    wtcase.run(exe, work)

    H = wtcase.final(work, "h", "HAKOU")[ROW - 1]
    mwl = wtcase.final(work, "eavg", "EAVG2")[ROW - 1]
    cols = list(range(I0, shore + 1))
    xs = [x_of(i) for i in cols]
    Hm = [H[i - 1] for i in cols]
    Mm = [mwl[i - 1] for i in cols]

    # Break point: the highest wave on the slope, measured and modelled.
    kb = max(range(len(meas)), key=lambda k: meas[k][1])
    xb, Hb = meas[kb][0], meas[kb][1]
    ib = max(range(len(cols)), key=lambda k: Hm[k] if xs[k] > 0.0 else -1.0)
    # the peak of a parabola through the highest cell and its neighbours
    y0, y1, y2 = Hm[ib - 1], Hm[ib], Hm[ib + 1]
    den = y0 - 2 * y1 + y2
    off = 0.5 * (y0 - y2) / den if den < 0 else 0.0
    xb_m = xs[ib] + off * dx
    Hb_m = y1 - 0.25 * (y0 - y2) * off
    hb_m = depth_at(xb_m)

    dH = [wtcase.interp(xs, Hm, x) - h for x, h, _ in meas]
    dM = [wtcase.interp(xs, Mm, x) - m for x, _, m in meas]
    mean_H = sum(h for _, h, _ in meas) / len(meas)
    rms_H = math.sqrt(sum(d * d for d in dH) / len(dH)) / mean_H
    rms_M = math.sqrt(sum(d * d for d in dM) / len(dM)) * 1000.0

    nl_toe, cr_toe = wtcase.setup_line(dx, dt, H_FLAT, T)
    nl_b, cr_b = wtcase.setup_line(dx, dt, depth_at(xb), T)
    print("Hansen & Svendsen (1979) %s (%s): T = %.2f s, H at the toe %.4f m, RB %.3f"
          % (case, c["label"][:6], T, H0, rb))
    print("set-up: DX = %.3f m, DT = %.5f s (%d steps per period), %.1f cells per wave length "
          "at the toe (Courant %.2f), %.1f at the measured break point (Courant %.2f)"
          % (dx, dt, c["steps"], nl_toe, cr_toe, nl_b, cr_b))
    print("break point: measured x = %.3f m, h = %.4f m, H = %.4f m (H/h %.2f); "
          "model x = %.3f m, h = %.4f m, H = %.4f m (H/h %.2f)"
          % (xb, depth_at(xb), Hb, Hb / depth_at(xb), xb_m, hb_m, Hb_m, Hb_m / hb_m))
    with open(os.path.join(work, "result.json"), "w") as f:
        json.dump({"case": case, "x": xs, "H": Hm, "mwl": Mm, "meas": meas,
                   "break": [xb, Hb, xb_m, Hb_m], "rb": rb, "source": src[:3]}, f)
    b = c["bounds"]
    ok = wtcase.check("break point distance (m)", abs(xb_m - xb), b[0])
    ok &= wtcase.check("break height error |Hb model/Hb measured - 1|", abs(Hb_m / Hb - 1), b[1])
    ok &= wtcase.check("rms mean-level error (mm)", rms_M, b[3])
    ok &= wtcase.check("rms height error / mean measured height", rms_H, b[2])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
