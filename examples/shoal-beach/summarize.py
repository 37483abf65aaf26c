#!/usr/bin/env python3
"""Key figures of a finished shoal-beach run, from the files in output/.

Prints, along the centre row J = 93 (the profile of "eh") and across the
lee of the shoal, the wave heights, their ratio to the depth, mean level,
mean period, direction and celerities that the README discusses, and at
each depth the resolution of the run: cells per wave length of the
significant period and the Courant number sqrt(g h) DT/DX.
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "output")


def read_grids(name, skip=0):
    """The labelled grids of a field file: {label: [grid of each set]}, grid[j-1][i-1]."""
    with open(os.path.join(OUT, name), newline="") as f:
        lines = f.read().split("\r\n")
    grids, k = {}, skip
    while k < len(lines) and lines[k]:
        label, imax, jmax = lines[k][:20].strip(), int(lines[k][20:30]), int(lines[k][30:40])
        k += 1
        rows = []
        for _ in range(jmax):
            vals = []
            while len(vals) < imax:
                line = lines[k]
                k += 1
                vals += [float(line[m:m + 10]) for m in range(0, len(line), 10)]
            rows.append(vals)
        grids.setdefault(label, []).append(rows)
    return grids


DX, DT, T13 = 1.5, 0.05, 12.0


def wave_length(h, T):
    """Wave length of the model's linearised equations (dispersion factor 1/15)."""
    L0 = math.sqrt(9.8 * h) * T
    b, c = 2.6318945009424066 * h * h, 15.791367005654438 * h * h
    L = L0
    while True:
        Ln = L - (L - L0 * math.sqrt((L * L + b) / (L * L + c))) / (
            1 - L * L0 * math.sqrt((L * L + c) / (L * L + b)) * (c - b) / (L * L + c) ** 2)
        if abs(1 - Ln / L) <= 5e-4:
            return Ln
        L = Ln


def main():
    h13 = read_grids("h13")["HRMS"][-1]
    h = read_grids("h")["HAKOU"][-1]
    cw1 = read_grids("cwavg1")
    cw2 = read_grids("cwavg2")
    eavg2 = read_grids("eavg")["EAVG2"][-1]
    dep = read_grids("depth2", skip=2)  # after its two index records
    j = 93
    print("centre row J = 93: x (m), depth (m), H from sigma, H from counted waves (m), H/h (sigma),")
    print("  mean level (m), mean period (s), direction (deg), crest celerity and linear phase speed (m/s),")
    print("  cells per wave length of T13 and Courant number at the depth (the README's table)")
    for i in (26, 41, 66, 81, 101, 121, 136, 146, 151):
        d = dep["depth2"][0][j - 1][i - 1]
        print("%6.1f %5.2f %5.2f %5.2f %5.2f %+7.3f %5.1f %6.1f %4.1f / %3.1f %3.0f %5.2f" % (
            (i - 1) * DX, d, h13[j - 1][i - 1], h[j - 1][i - 1], h13[j - 1][i - 1] / d,
            eavg2[j - 1][i - 1], cw1["SYUKI"][-1][j - 1][i - 1], cw1["DIRM"][-1][j - 1][i - 1],
            cw1["AVGCWX"][-1][j - 1][i - 1], cw2["AGCWX2"][-1][j - 1][i - 1],
            wave_length(d, T13) / DX, math.sqrt(9.8 * d) * DT / DX))
    for i in (101, 121):
        print("across x = %.0f m (I = %d): y (m) and H from sigma (m)" % ((i - 1) * DX, i))
        print("  " + "  ".join("%3.0f:%5.2f" % ((jj - 1) * DX, h13[jj - 1][i - 1])
                               for jj in range(23, 163, 10)))


if __name__ == "__main__":
    main()
