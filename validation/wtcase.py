"""Shared pieces of the validation cases: writing the input files of a run,
running a program in its own directory, and reading its output files.

Standard library only. Grid indices are 1-based as in the program: a grid
read from a field file is a list of rows, grid[j - 1][i - 1].
"""
import math
import os
import subprocess
import sys

JMAX = 185


def f10(*vals):
    """One control-file record: each value in its own ten columns."""
    return "".join("%10s" % v for v in vals)


def _write(path, lines):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def write_control(workdir, rows):
    """calcnd_d with the input directory input/ and the output directory output/."""
    _write(os.path.join(workdir, "calcnd_d"), ["input/", "output/"] + [f10(*r) for r in rows])


def write_grid(path, imax, dx, block, title, value, fmt="%10.5f"):
    """A depth or damping file over the whole capacity imax x JMAX; block is
    (IS, I0, I1, IE, JS, J0, J1, JE); value(i, j) gives each cell."""
    lines = ["%10d%10d%10d%10d%10.5f" % (block[0], block[1], block[2], block[3], dx),
             "%10d%10d%10d%10d" % tuple(block[4:]),
             "%-20.20s%10d%10d" % (title, imax, JMAX)]
    for j in range(1, JMAX + 1):
        row = [value(i, j) for i in range(1, imax + 1)]
        for k in range(0, imax, 8):
            lines.append("".join(fmt % v for v in row[k:k + 8]))
    _write(path, lines)


def write_inputs(workdir, imax, dx, block, title, depth, points=()):
    """depth_d, addfd_d (no damping beyond the absorbing layers) and pnt."""
    inp = os.path.join(workdir, "input")
    write_grid(os.path.join(inp, "depth_d"), imax, dx, block, title, depth)
    write_grid(os.path.join(inp, "addfd_d"), imax, dx, block, "no damping", lambda i, j: 0.0)
    _write(os.path.join(inp, "pnt"), ["%10d" % len(points)] + ["%5d%5d" % p for p in points])
    os.makedirs(os.path.join(workdir, "output"), exist_ok=True)


def write_components(workdir, comps, iwtp=3, gamma=0.0):
    """spectdat.in with one set of components (f Hz, amplitude m, direction rad, phase rad)."""
    lines = ["%5d" % 1, "%5d%5d%10.1f" % (len(comps), iwtp, gamma)]
    for c in comps:
        lines.append("".join("%15.6E" % v for v in c))
    _write(os.path.join(workdir, "spectdat.in"), lines)


def run(exe, workdir):
    """Runs the program in workdir; stops the script when the run fails."""
    r = subprocess.run([os.path.abspath(exe)], cwd=workdir, stdin=subprocess.DEVNULL, capture_output=True)
    with open(os.path.join(workdir, "console.txt"), "wb") as f:
        f.write(r.stdout)
    if r.returncode != 0:
        sys.stdout.write(r.stdout.decode("latin-1")[-2000:])
        sys.stderr.write(r.stderr.decode("latin-1"))
        sys.exit("run in %s ended with status %d" % (workdir, r.returncode))


def read_grids(workdir, name, skip=0):
    """The labelled grids of a field file: {label: [grid of each set]}."""
    with open(os.path.join(workdir, "output", name), newline="") as f:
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


def final(workdir, name, label, skip=0):
    """The last grid of one label in a field file."""
    return read_grids(workdir, name, skip)[label][-1]


def read_series(workdir, npnt):
    """The te records: a list of (levels, x velocities, y velocities) per record."""
    out = []
    with open(os.path.join(workdir, "output", "te"), newline="") as f:
        for line in f.read().split("\r\n"):
            if not line:
                continue
            v = [float(line[m:m + 10]) for m in range(0, 30 * npnt, 10)]
            out.append((v[:npnt], v[npnt:2 * npnt], v[2 * npnt:]))
    return out


def interp(xs, ys, x):
    """Linear interpolation in a table with increasing xs."""
    if x <= xs[0]:
        return ys[0]
    for k in range(1, len(xs)):
        if x <= xs[k]:
            w = (x - xs[k - 1]) / (xs[k] - xs[k - 1])
            return ys[k - 1] + w * (ys[k] - ys[k - 1])
    return ys[-1]


def read_csv(path):
    """(source lines, header, rows) of a data file: # lines, then a header and rows."""
    src, header, rows = [], None, []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#"):
                src.append(line)
            elif header is None:
                header = line.split(",")
            elif line:
                rows.append(line.split(","))
    return src, header, rows


def wavlen(h, T):
    """Wave length of the model's own linearised equations (dispersion factor 1/15)."""
    L0 = math.sqrt(9.8 * h) * T
    b = 2.6318945009424066 * h * h
    c = 15.791367005654438 * h * h
    L = L0
    while True:
        num = L - L0 * math.sqrt((L * L + b) / (L * L + c))
        der = 1 - L * L0 * math.sqrt((L * L + c) / (L * L + b)) * (c - b) / (L * L + c) ** 2
        Ln = L - num / der
        if abs(1 - Ln / L) <= 5e-4:
            return Ln
        L = Ln


def setup_line(dx, dt, h, T):
    """Cells per wave length and Courant number sqrt(g h) DT/DX at depth h."""
    return wavlen(h, T) / dx, math.sqrt(9.8 * h) * dt / dx


def check(name, value, bound, unit=""):
    """Prints a figure against its bound; returns whether it passes."""
    ok = value <= bound
    print("%-48s %8.3f%s (bound %.3f%s) %s" % (name, value, unit, bound, unit, "ok" if ok else "FAILS"))
    return ok
