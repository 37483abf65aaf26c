#!/usr/bin/env python3
"""Key figures of a finished shoal-beach run, from the files in output/.

Prints, along the centre row J = 93 (the profile of "eh") and across the
lee of the shoal, the wave heights, mean level, mean period, direction and
celerities that the README discusses.
"""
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


def main():
    h13 = read_grids("h13")["HRMS"][-1]
    h = read_grids("h")["HAKOU"][-1]
    cw1 = read_grids("cwavg1")
    cw2 = read_grids("cwavg2")
    eavg2 = read_grids("eavg")["EAVG2"][-1]
    dep = read_grids("depth2", skip=2)  # after its two index records
    j = 93
    print("centre row J = 93: x (m), depth (m), H from sigma, H from counted waves (m), mean level (m),")
    print("  mean period (s), direction (deg), crest celerity and linear phase speed (m/s)")
    for i in (21, 41, 81, 101, 111, 121, 141, 161, 181, 191, 195):
        print("%5.0f %6.2f %6.3f %6.3f %7.3f %6.2f %7.1f %6.2f %6.2f" % (
            (i - 1) * 2.0, dep["depth2"][0][j - 1][i - 1], h13[j - 1][i - 1], h[j - 1][i - 1],
            eavg2[j - 1][i - 1], cw1["SYUKI"][-1][j - 1][i - 1], cw1["DIRM"][-1][j - 1][i - 1],
            cw1["AVGCWX"][-1][j - 1][i - 1], cw2["AGCWX2"][-1][j - 1][i - 1]))
    print("across the lee of the shoal, x = 240 m (I = 121): y (m) and H from sigma (m)")
    print("  " + "  ".join("%3.0f:%5.2f" % ((jj - 1) * 2.0, h13[jj - 1][120]) for jj in range(33, 160, 12)))


if __name__ == "__main__":
    main()
