"""Shared pieces of the validation cases: writing the input files of a run,
running a program in its own directory, and reading its output files.

Standard library only. Grid indices are 1-based as in the program: a grid
read from a field file is a list of rows, grid[j - 1][i - 1].
"""
import collections
import math
import os
import random
import re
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


def write_inputs(workdir, imax, dx, block, title, depth, points=(), fmt="%10.5f"):
    """depth_d (each depth under fmt), addfd_d (no damping beyond the absorbing
    layers) and pnt."""
    inp = os.path.join(workdir, "input")
    write_grid(os.path.join(inp, "depth_d"), imax, dx, block, title, depth, fmt)
    write_grid(os.path.join(inp, "addfd_d"), imax, dx, block, "no damping", lambda i, j: 0.0)
    _write(os.path.join(inp, "pnt"), ["%10d" % len(points)] + ["%5d%5d" % p for p in points])
    os.makedirs(os.path.join(workdir, "output"), exist_ok=True)


def write_components(workdir, comps, iwtp=3, gamma=0.0):
    """spectdat.in with one set of components (f Hz, amplitude m, direction rad, phase rad).
    GAMMA keeps four decimals: the height ratios compare it exactly with 1.0, 3.3, 10.0
    and 20.0, so one decimal would turn a GAMMA of 3.29 into 3.3."""
    lines = ["%5d" % 1, "%5d%5d%10.4f" % (len(comps), iwtp, gamma)]
    for c in comps:
        lines.append("".join("%15.6E" % v for v in c))
    _write(os.path.join(workdir, "spectdat.in"), lines)


def jonswap_components(hs, tp, gamma, n, fmin, fmax, theta=0.0, seed=1):
    """n components of a JONSWAP sea for write_components: the frequencies f at
    the centres of n equal bands df from fmin to fmax (Hz), each amplitude
    sqrt(2 S(f) df) with S(f) = f^-5 exp(-1.25 (fp/f)^4) gamma^exp(-(f - fp)^2 /
    (2 sigma^2 fp^2)), fp = 1/tp, sigma 0.07 up to fp and 0.09 above, scaled so
    that 4 sqrt(m0) = hs (m0 the sum of the squared amplitudes over 2); the one
    direction theta (radians, anticlockwise from +x) and phases drawn uniformly
    from a fixed seed."""
    fp, df = 1.0 / tp, (fmax - fmin) / n
    freqs = [fmin + (k + 0.5) * df for k in range(n)]

    def shape(f):
        sigma = 0.07 if f <= fp else 0.09
        return f ** -5 * math.exp(-1.25 * (fp / f) ** 4) * gamma ** math.exp(
            -(f - fp) ** 2 / (2 * sigma * sigma * fp * fp))
    amps = [math.sqrt(2 * shape(f) * df) for f in freqs]
    scale = (hs / 4) / math.sqrt(sum(a * a for a in amps) / 2)
    rng = random.Random(seed)
    return [(f, a * scale, theta, rng.uniform(0, 2 * math.pi)) for f, a in zip(freqs, amps)]


def run(exe, workdir):
    """Runs the program in workdir; stops the script when the run fails."""
    r = subprocess.run([os.path.abspath(exe)], cwd=workdir, stdin=subprocess.DEVNULL, capture_output=True)
    with open(os.path.join(workdir, "console.txt"), "wb") as f:
        f.write(r.stdout)
    if r.returncode != 0:
        sys.stdout.write(r.stdout.decode("latin-1")[-2000:])
        sys.stderr.write(r.stderr.decode("latin-1"))
        sys.exit("run in %s ended with status %d" % (workdir, r.returncode))


# The two set-up files begin with the index block: (4I10,F10.4) and (4I10).
SETUP_FILES = ("depth2", "fd")
# The files of labelled grids, and the field width of each label's rows
# (20F4.1 for the breaking flags, ten columns for all others).
GRID_FILES = ("depth2", "fd", "eta", "h13", "h", "nwave", "eavg", "uvavg", "cwavg1", "cwavg2",
              "saiha")
FIELD_WIDTH = {"SAIHA": 4}
INTEGER_LABELS = ("NWAVE", "NDIRC")
# Every output file of a run.
OUTPUT_FILES = GRID_FILES + ("eh", "te", "foravs")


def _records(workdir, name):
    """The records of an output file, without their CR LF."""
    path = os.path.join(workdir, "output", name)
    with open(path, newline="") as f:
        text = f.read()
    lines = text.split("\r\n")
    if lines[-1] != "":
        raise ValueError("%s: the last record does not end in CR LF" % path)
    return path, lines[:-1]


# An Ew.d field whose exponent has three digits drops the E: 0.12-100.
_BARE_EXPONENT = re.compile(r"([+-]?[0-9]*\.?[0-9]*)([+-][0-9]{3})")


def _value(text, integer=False):
    """One field: a number, NaN, or None for a field of asterisks (a value too long for it)."""
    t = text.strip()
    if t and t.strip("*") == "":
        return None
    if integer:
        return int(t)
    try:
        return float(t)
    except ValueError:
        m = _BARE_EXPONENT.fullmatch(t)
        if not m:
            raise
        return float(m.group(1) + "E" + m.group(2))


def _fields(path, k, line, width, integer=False):
    if len(line) % width:
        raise ValueError("%s: record %d is %d characters long, not a multiple of %d"
                         % (path, k + 1, len(line), width))
    try:
        return [_value(line[m:m + width], integer) for m in range(0, len(line), width)]
    except ValueError:
        raise ValueError("%s: record %d: a field of %d columns is not a number: %r"
                         % (path, k + 1, width, line)) from None


def read_index(workdir, name="depth2"):
    """The index block and DX of depth2 or fd: {"IS": .., "I0": .., ..., "DX": ..}."""
    path, lines = _records(workdir, name)
    a, b = lines[0], lines[1]
    block = dict(zip(("IS", "I0", "I1", "IE"), (int(a[m:m + 10]) for m in range(0, 40, 10))))
    block["DX"] = float(a[40:50])
    block.update(zip(("JS", "J0", "J1", "JE"), (int(b[m:m + 10]) for m in range(0, 40, 10))))
    return block


def read_grids(workdir, name, skip=None):
    """The labelled grids of a field file: {label: [grid of each writing]}.

    skip is the number of records before the first grid: by default 2 for
    depth2 and fd (the index block), 0 for the others. The rows of SAIHA are
    read in fields of four columns, all others in fields of ten; NWAVE and
    NDIRC hold integers, the others floats (NaN where the program wrote NaN,
    None for a field of asterisks)."""
    path, lines = _records(workdir, name)
    k = (2 if name in SETUP_FILES else 0) if skip is None else skip
    grids = {}
    while k < len(lines):
        head = lines[k]
        if len(head) != 40:
            raise ValueError("%s: record %d is no grid header (label A20, 2I10): %r"
                             % (path, k + 1, head))
        label, imax, jmax = head[:20].strip(), int(head[20:30]), int(head[30:40])
        width = FIELD_WIDTH.get(label, 10)
        integer = label in INTEGER_LABELS
        k += 1
        rows = []
        for _ in range(jmax):
            vals = []
            while len(vals) < imax:
                if k >= len(lines):
                    raise ValueError("%s: ends inside grid %s" % (path, label))
                vals += _fields(path, k, lines[k], width, integer)
                k += 1
            if len(vals) != imax:
                raise ValueError("%s: a row of grid %s holds %d values, not %d"
                                 % (path, label, len(vals), imax))
            rows.append(vals)
        grids.setdefault(label, []).append(rows)
    return grids


def final(workdir, name, label, skip=None):
    """The last grid of one label in a field file."""
    return read_grids(workdir, name, skip)[label][-1]


def read_series(workdir, npnt=None):
    """The te records: a list of (levels, x velocities, y velocities) per record,
    each a list over the output points. npnt defaults to the record length / 30."""
    path, lines = _records(workdir, "te")
    out = []
    for k, line in enumerate(lines):
        v = _fields(path, k, line, 10)
        n = len(v) // 3 if npnt is None else npnt
        if len(v) != 3 * n:
            raise ValueError("%s: record %d holds %d values, not 3 x %d" % (path, k + 1, len(v), n))
        out.append((v[:n], v[n:2 * n], v[2 * n:]))
    return out


def series_times(count, dt, tdel):
    """The times (s) of the first count te records: record k is written at
    half step k * NDEL, NDEL = 2 INT(TDEL/DT + 0.001) (TDEL rounded down to
    whole steps), at the time NSTEP * (0.5 DT), as the program forms it."""
    ndel = 2 * int(tdel / dt + 0.0010000000474974513)
    return [k * ndel * (0.5 * dt) for k in range(1, count + 1)]


def read_snapshots(workdir):
    """The foravs snapshots: a list of (time, grid), grid[j - J0][i - I0] over the
    inner area I0..I1-1 x J0..J1-1."""
    path, lines = _records(workdir, "foravs")
    out, k = [], 0
    while k < len(lines):
        head = lines[k]
        if len(head) != 30:
            raise ValueError("%s: record %d is no snapshot header (F10.4,2I10): %r"
                             % (path, k + 1, head))
        time, ni, nj = float(head[:10]), int(head[10:20]), int(head[20:30])
        k += 1
        grid = []
        for _ in range(max(nj, 0)):
            vals = []
            while True:
                vals += _fields(path, k, lines[k], 10)
                k += 1
                if len(vals) >= ni:
                    break
            grid.append(vals)
        out.append((time, grid))
    return out


# One line of eh, (I5,4F10.4,3(TR1,E9.2)).
Profile = collections.namedtuple("Profile", "i depth h h13 hrms mean mean_tsve eavg")
_PROFILE_COLUMNS = ((0, 5), (5, 15), (15, 25), (25, 35), (35, 45), (46, 55), (56, 65), (66, 75))


def read_profile(workdir):
    """The eh lines along row (J0 + J1)/2, one Profile per column IS..IE: the
    column, the prepared depth, RLG x mean counted height (h), RLH x standard
    deviation (h13), RLH x rms surface, the mean surface since the start, since
    TSVE (EAVG2) and the mean level EAVG."""
    path, lines = _records(workdir, "eh")
    out = []
    for k, line in enumerate(lines):
        if len(line) != 75:
            raise ValueError("%s: record %d is %d characters long, not 75"
                             % (path, k + 1, len(line)))
        try:
            v = [_value(line[a:b], integer=(a == 0)) for a, b in _PROFILE_COLUMNS]
        except ValueError:
            raise ValueError("%s: record %d: a field is not a number: %r"
                             % (path, k + 1, line)) from None
        out.append(Profile(*v))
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
