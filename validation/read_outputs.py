#!/usr/bin/env python3
"""Every output file of a short run, read with the readers of wtcase and
checked against what the run was given or printed.

The case: a basin of 150 x 100 wet cells of 2 m against the east and north
ends of the capacity of wavetrans-166 (columns 15..164, rows 84..183), a
breakwater of two columns with a gap of 12 rows, a 1:20 beach from column
100 to the shoreline at column 140 (so the east layer lies on land),
absorbing layers on the other three sides; a JONSWAP sea of 50 components
from a component file (GAMMA 3.3: the fixed height ratios), breaking on,
60.1 s at DT = 0.25 s, so that the field files hold two writings (half
steps 480 and 482) and the snapshot window ends at the first of them. A land
depth of -10000 at cell (1, 1) and a damping of 1000 at cell (1, 185), outside
the index block, are too long for their fields in depth2 and fd: asterisks.

Every file is then written back from the values its reader returned, in the
file's own format, and compared with the file byte for byte. A reader that
takes a field one column early gains the last character of the field before
it and loses its own last digit; one column late, it loses its own first
column and gains the first of the next field, blank unless a value fills its
columns (the asterisks above, the odd profile lines below). Either way it
reads another value or none, which does not write back to the same text.
The check is shown to fail for each field of eh read one column off, and to
write back NaN, infinities, asterisks and three-digit exponents as the
program writes them.

usage: read_outputs.py EXE WORKDIR   (EXE a wavetrans-166)
Ends with status 1 and the failed checks when a check fails.
"""
import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wtcase  # noqa: E402

IMAX, JMAX = 166, wtcase.JMAX
BLOCK = (15, 26, 150, 164, 84, 94, 174, 183)  # IS I0 I1 IE, JS J0 J1 JE
IS, I0, I1, IE, JS, J0, J1, JE = BLOCK
DX, DT, WL = 2.0, 0.25, 0.1
T13, TDEL, TSVE, TEND = 10.0, 0.6, 50.0, 60.1
DAMPING = 0.002             # addfd_d everywhere; the layers replace it
LAND_STARS, DAMP_STARS = (1, 1), (1, JMAX)  # -10000 and 1000 outside the block: asterisks
POINTS = [(60, 133), (120, 133), (90, 100)]  # the last on the breakwater
# The half step of TEND; TEND is no whole number of steps, so one step more ends the run.
NEND = 2 * int(TEND / DT + 0.10000000149011612)
FAILED = []


def depth(i, j):
    if (i, j) == LAND_STARS:
        return -10000.0
    if not (15 <= i <= 164 and 84 <= j <= 183):
        return -1.0
    if i in (90, 91) and not 128 <= j <= 139:
        return -1.0
    return 4.0 if i <= 100 else max(4.0 - 0.1 * (i - 100), -1.0)


def check(what, ok):
    if not ok:
        FAILED.append(what)
        print("FAILS: " + what)


def close(a, b, tol):
    return a is not None and b is not None and abs(a - b) <= tol


def write_case(work):
    shutil.rmtree(work, ignore_errors=True)
    # Three decimals: the land depth of -10000 fills the ten columns.
    wtcase.write_inputs(work, IMAX, DX, BLOCK, "basin with a gap", depth, POINTS, "%10.3f")
    wtcase.write_grid(os.path.join(work, "input", "addfd_d"), IMAX, DX, BLOCK, "damping",
                      lambda i, j: 1000.0 if (i, j) == DAMP_STARS else DAMPING)
    comps = wtcase.jonswap_components(hs=1.0, tp=10.5, gamma=3.3, n=50, fmin=0.05, fmax=0.25)
    wtcase.write_components(work, comps, iwtp=3, gamma=3.3)
    wtcase.write_control(work, [(1.0, T13, 0.0), (-1, 999.0, 0.0), (WL, 4.0, 0.05),
                                (1, 0.5, 0.05), (0.0, 0.0, 1.0), (DT, TDEL, 0.0),
                                (4.0, TSVE, TEND), (0, 1)])


def check_setup_files(work, console):
    for name in ("depth2", "fd"):
        idx = wtcase.read_index(work, name)
        check(name + ": index block and DX as given",
              [idx[k] for k in ("IS", "I0", "I1", "IE", "JS", "J0", "J1", "JE")] == list(BLOCK)
              and idx["DX"] == DX)
    summary = "  IS =%5d  I0 =%5d  I1 =%5d  IE =%5d\n  JS =%5d  J0 =%5d  J1 =%5d  JE =%5d\n" % BLOCK
    check("console: the mesh summary holds the index block of depth2", summary in console)
    dep = wtcase.read_grids(work, "depth2")
    check("depth2: one grid of IMAX x JMAX",
          list(dep) == ["depth2"] and len(dep["depth2"]) == 1 and len(dep["depth2"][0]) == JMAX
          and all(len(r) == IMAX for r in dep["depth2"][0]))
    d2 = dep["depth2"][0]
    bad = [(i, j) for j in range(1, JMAX + 1) for i in range(1, IMAX + 1) if (i, j) != LAND_STARS
           and not close(d2[j - 1][i - 1], depth(i, j) + (WL if depth(i, j) > 0 else 0.0), 5e-5)]
    check("depth2 = depth + WL in water, land as read (%d cells differ)" % len(bad), not bad)
    check("depth2: the land depth of -10000 as asterisks",
          d2[LAND_STARS[1] - 1][LAND_STARS[0] - 1] is None)
    fd = wtcase.final(work, "fd", "FD")
    check("fd: the damping of 1000 outside the block as asterisks",
          fd[DAMP_STARS[1] - 1][DAMP_STARS[0] - 1] is None)
    check("fd: the damping of addfd_d in the inner area", fd[133 - 1][60 - 1] == DAMPING)
    # At the outer column IS of the west layer t reaches its cap 3.
    edge = 2 * 0.2137 * math.sqrt(9.8 / (4.0 + WL)) * (math.cosh(3.0) - 1.0)
    check("fd: the west layer's outer column, %.6f against %.6f" % (fd[133 - 1][IS - 1], edge),
          close(fd[133 - 1][IS - 1], edge, 5e-7))
    check("fd: no layer at the generation column", fd[133 - 1][I0 - 1] == DAMPING)
    return d2


def check_field_files(work, d2):
    labels = {"eta": ["ETA"], "h13": ["HRMS"], "h": ["HAKOU"], "nwave": ["NWAVE"],
              "eavg": ["EAVG"], "uvavg": ["UAVG", "VAVG"],
              "cwavg1": ["AVGCWX", "AVGCWY", "DIRM", "SYUKI", "NDIRC"],
              "cwavg2": ["AGCWX2", "AGCWY2", "DIRM2"]}
    finals = {"eavg": ["EAVG2"], "uvavg": ["UAVG2", "VAVG2"]}
    grids = {}
    for name, first in labels.items():
        g = wtcase.read_grids(work, name)
        grids[name] = g
        # Two writings, at NEND (60.0 s) and at the last step (60.25 s);
        # only the last holds the means since TSVE.
        expected = {k: 2 for k in first}
        expected.update({k: 1 for k in finals.get(name, [])})
        check("%s: labels and writings %s" % (name, {k: len(v) for k, v in g.items()}),
              {k: len(v) for k, v in g.items()} == expected)
        check(name + ": every grid IMAX x JMAX",
              all(len(x) == JMAX and all(len(r) == IMAX for r in x) for v in g.values() for x in v))
    for name, label in (("nwave", "NWAVE"), ("cwavg1", "NDIRC")):
        check(label + ": integers",
              all(isinstance(v, int) for r in grids[name][label][-1] for v in r))
    dirm = [v for r in grids["cwavg1"]["DIRM"][-1] for v in r]
    # A direction just below 360 degrees is written 360.00000.
    check("DIRM: in [0, 360] or -900", all(0 <= v <= 360 or v == -900 for v in dirm))
    outside = [grids["cwavg2"][k][-1][j - 1][i - 1] for k in ("AGCWX2", "AGCWY2", "DIRM2")
               for j in (1, JS - 1, JE + 1) for i in (1, IS - 1, IE + 1, IMAX)]
    check("cwavg2: 0 outside the index block", all(v == 0.0 for v in outside))
    check("eta: waves have come in", max(abs(v) for v in grids["eta"]["ETA"][-1][133 - 1]) > 0.05)
    check("h13: waves behind the gap",
          grids["h13"]["HRMS"][-1][133 - 1][110 - 1] > 0.05)
    saiha = wtcase.final(work, "saiha", "SAIHA")
    check("saiha: one grid of IMAX x JMAX",
          len(saiha) == JMAX and all(len(r) == IMAX for r in saiha))
    flags = {v for r in saiha for v in r}
    check("saiha: flags 0, 1 or 2 %s" % sorted(flags), flags <= {0.0, 1.0, 2.0})
    # Breaking needs a total depth the waves can break in: only on the beach.
    where = [(i, j) for j in range(1, JMAX + 1) for i in range(1, IMAX + 1) if saiha[j - 1][i - 1]]
    check("saiha: breaking on the beach only (%d faces)" % len(where),
          where and all(i > 100 for i, j in where))
    return grids


def check_profile(work, d2, grids):
    prof = wtcase.read_profile(work)
    jc = (J0 + J1) // 2
    check("eh: one line per column IS..IE", [p.i for p in prof] == list(range(IS, IE + 1)))
    h, h13 = grids["h"]["HAKOU"][-1][jc - 1], grids["h13"]["HRMS"][-1][jc - 1]
    eavg, eavg2 = grids["eavg"]["EAVG"][-1][jc - 1], grids["eavg"]["EAVG2"][-1][jc - 1]
    for p in prof:
        i = p.i - 1
        ok = (close(p.depth, d2[jc - 1][i], 5e-5) and close(p.h, h[i], 5.5e-5)
              and close(p.h13, h13[i], 5.5e-5)
              and close(p.eavg, eavg[i], 0.05 * abs(eavg[i]) + 1e-5)
              and close(p.mean_tsve, eavg2[i], 0.05 * abs(eavg2[i]) + 1e-5))
        if not ok:
            check("eh: column %d against depth2, h, h13, eavg on row %d: %s" % (p.i, jc, p), False)
            break


def check_series(work, console):
    series = wtcase.read_series(work)
    # The last step's half step: the CHECK line of the final writing.
    checks = [tuple(int(x) for x in line.split()[1:]) for line in console.splitlines()
              if line.startswith(" CHECK")]
    check("console: CHECK lines %s" % checks, checks == [(NEND, NEND), (NEND + 2, NEND)])
    last = checks[-1][0] if checks else 0
    times = wtcase.series_times(len(series), DT, TDEL)
    # TDEL 0.6 is rounded down to two steps: a record every 0.5 s.
    ndel = 2 * int(TDEL / DT + 0.0010000000474974513)
    check("te: %d records, one per %d half steps up to %d" % (len(series), ndel, last),
          len(series) == last // ndel and ndel == 4)
    check("te: times every 0.5 s up to NEND",
          times[:2] == [0.5, 1.0] and times[-1] == NEND * DT / 2)
    check("te: three points per record",
          all(len(r[0]) == len(r[1]) == len(r[2]) == 3 for r in series))
    check("te: the point on the breakwater is at rest",
          all(r[0][2] == r[1][2] == r[2][2] == 0.0 for r in series))
    check("te: waves at the first point", max(abs(r[0][0]) for r in series) > 0.05)


def check_snapshots(work, grids):
    snaps = wtcase.read_snapshots(work)
    # T13/20 = 0.5 s is two steps; the window TSVE..TSVE + T13 holds 21.
    check("foravs: 21 snapshots from TSVE to TSVE + T13 every 0.5 s",
          [t for t, _ in snaps] == [TSVE + 0.5 * k for k in range(21)])
    check("foravs: each over the inner area",
          all(len(g) == J1 - J0 and all(len(r) == I1 - I0 for r in g) for _, g in snaps))
    eta = grids["eta"]["ETA"][0]  # written at NEND, the time of the last snapshot
    same = all(snaps[-1][1][j - J0][i - I0] == eta[j - 1][i - 1]
               for j in range(J0, J1) for i in range(I0, I1))
    check("foravs: the last snapshot is the surface of the first eta writing", same)


# Writing back. The program rounds the exact binary value half away from
# zero, Python's % formats round it to the nearest (to even at a tie). A value
# read from a text of d decimals is the double nearest that text, far closer
# to it than half a unit of the d-th decimal: both give back the text. A minus
# sign is kept for a negative value that rounds to zero: such a field reads
# as -0.0, which % writes with its sign.
def _special(v, w):
    """The text of a field of asterisks (None), NaN or an infinity, else None."""
    if v is None:
        return "*" * w
    if v != v:
        return "NaN".rjust(w)
    if v in (math.inf, -math.inf):
        long = "Infinity" if v > 0 else "-Infinity"
        return (long if len(long) <= w else long[:4 if v < 0 else 3]).rjust(w)
    return None


def _fit(text, w):
    return text.rjust(w) if len(text) <= w else "*" * w


def edit_i(w):
    """Iw."""
    def put(v):
        return _special(v, w) if v is None else _fit("%d" % v, w)
    put.width, put.line = w, "%%%dd" % w
    return put


def edit_f(w, d):
    """Fw.d: the zero before the full stop dropped when the field has no room for it."""
    fixed = "%%.%df" % d

    def put(v):
        t = _special(v, w)
        if t is not None:
            return t
        t = fixed % v
        if len(t) > w and d > 0 and t.lstrip("-").startswith("0."):
            t = t.replace("0.", ".", 1)
        return _fit(t, w)
    put.width, put.line = w, "%%%d.%df" % (w, d)
    return put


def edit_e(w, d):
    """Ew.d: 0.ddE+xx, an exponent of three digits without the E; the zero
    before the full stop only where there is room for it."""
    def put(v):
        t = _special(v, w)
        if t is not None:
            return t
        if v == 0:
            digits, exp10 = "0" * d, 0
        else:
            mant, _, e = ("%.*e" % (d - 1, abs(v))).partition("e")
            digits, exp10 = mant.replace(".", ""), int(e) + 1
        if abs(exp10) > 999:
            return "*" * w
        body = (v < 0) + 1 + d + 4
        t = ("-" if v < 0 else "") + ("0" if body + 1 <= w else "") + "." + digits
        t += ("E%+03d" % exp10) if abs(exp10) <= 99 else "%+04d" % exp10
        return _fit(t, w)
    return put


I10, F10_4 = edit_i(10), edit_f(10, 4)
# The edit of each label's values and the values on one line.
GRID_EDIT = {"depth2": (edit_f(10, 4), 8), "FD": (edit_f(10, 6), 8), "SAIHA": (edit_f(4, 1), 20),
             "NWAVE": (I10, 8), "NDIRC": (I10, 8)}
ROW_F10_5 = (edit_f(10, 5), 8)
# The damping label is not right-aligned like the others.
HEADER_LABEL = {"FD": "          FD        "}


def lines_of(values, edit, per):
    """The values in lines of per fields. A line of ordinary numbers goes through
    one % of the whole line; one that holds None, NaN, an infinity (nan, inf in
    the % text) or a value longer than its field, value by value."""
    out, w, field = [], getattr(edit, "width", 0), getattr(edit, "line", None)
    for k in range(0, len(values), per):
        part = values[k:k + per]
        try:
            line = (field * len(part)) % tuple(part) if field else ""
        except (TypeError, ValueError, OverflowError):
            line = ""
        if len(line) != w * len(part) or "n" in line:
            line = "".join(edit(v) for v in part)
        out.append(line)
    return out


def index_records(idx):
    return ["".join(I10(idx[k]) for k in ("IS", "I0", "I1", "IE")) + F10_4(idx["DX"]),
            "".join(I10(idx[k]) for k in ("JS", "J0", "J1", "JE"))]


def grid_records(grids):
    """The records of a field file from read_grids: the writings in turn, each
    with the labels in the order they first appear; a label with fewer grids
    than the file has writings (EAVG2, UAVG2, VAVG2) is in the last ones."""
    writings = max(len(g) for g in grids.values())
    out = []
    for w in range(writings):
        for label, gs in grids.items():
            k = w - (writings - len(gs))
            if k < 0:
                continue
            g = gs[k]
            edit, per = GRID_EDIT.get(label, ROW_F10_5)
            out.append(HEADER_LABEL.get(label, label.rjust(20)) + I10(len(g[0])) + I10(len(g)))
            for row in g:
                out += lines_of(row, edit, per)
    return out


E9_2 = edit_e(9, 2)


def profile_records(prof):
    return [edit_i(5)(p.i) + "".join(F10_4(v) for v in (p.depth, p.h, p.h13, p.hrms))
            + "".join(" " + E9_2(v) for v in (p.mean, p.mean_tsve, p.eavg)) for p in prof]


def series_records(series):
    return [line for r in series for line in lines_of(r[0] + r[1] + r[2], F10_4, 600)]


def snapshot_records(snaps):
    out, f10_5 = [], edit_f(10, 5)
    for time, grid in snaps:
        out.append(F10_4(time) + I10(len(grid[0]) if grid else 0) + I10(len(grid)))
        for row in grid:
            out += lines_of(row, f10_5, 8)
    return out


def written_back(work, name):
    """The records of an output file written back from what its readers return."""
    if name == "eh":
        return profile_records(wtcase.read_profile(work))
    if name == "te":
        return series_records(wtcase.read_series(work))
    if name == "foravs":
        return snapshot_records(wtcase.read_snapshots(work))
    grids = wtcase.read_grids(work, name)
    head = index_records(wtcase.read_index(work, name)) if name in wtcase.SETUP_FILES else []
    return head + grid_records(grids)


def same_bytes(work, name):
    """"" when the file is its records written back, else where they first differ."""
    with open(os.path.join(work, "output", name), "rb") as f:
        data = f.read()
    try:
        back = ("\r\n".join(written_back(work, name)) + "\r\n").encode("latin-1")
    except ValueError as e:
        return str(e)
    if back == data:
        return ""
    k = next((k for k, (a, b) in enumerate(zip(back, data)) if a != b), min(len(back), len(data)))
    line = data.count(b"\r\n", 0, k) + 1
    return "record %d differs: %r written back, %r in the file" % (
        line, back[back.rfind(b"\n", 0, k) + 1:][:80], data[data.rfind(b"\n", 0, k) + 1:][:80])


def check_written_back(work):
    for name in wtcase.OUTPUT_FILES:
        diff = same_bytes(work, name)
        check("%s: written back from its reader's values, byte for byte (%s)" % (name, diff),
              not diff)
    # final: the grid of the second writing of EAVG, not the first.
    last = wtcase.read_grids(work, "eavg")["EAVG"][-1]
    check("final(eavg, EAVG) is the last grid of read_grids",
          repr(wtcase.final(work, "eavg", "EAVG")) == repr(last))


# Profile lines the run does not write: every field filling its columns once
# (so that a reader one column off reads a neighbour's character), NaN,
# infinities, asterisks, -0 and exponents of three digits.
ODD_PROFILE = [
    "   20-1000.0000**********-9999.9999********** -0.12-100 -Infinity *********",
    "  225**********-1000.0000**********-9999.9999 -0.99+300 -0.10E-99 -0.10E+01",
    "    1       NaN  Infinity   -0.0000    0.0000  0.12-100       NaN  0.00E+00"]


def check_the_check(work):
    """The round trip holds for the odd profile lines, and fails for each
    field of eh read one column off to either side."""
    odd = os.path.join(work, "odd")
    os.makedirs(os.path.join(odd, "output"), exist_ok=True)
    with open(os.path.join(odd, "output", "eh"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in ODD_PROFILE))
    diff = same_bytes(odd, "eh")
    check("eh of odd values written back (%s)" % diff, not diff)
    columns, missed = wtcase._PROFILE_COLUMNS, []
    for k, (a, b) in enumerate(columns):
        for d in (-1, 1):
            if a + d < 0:
                continue
            wtcase._PROFILE_COLUMNS = columns[:k] + ((a + d, b + d),) + columns[k + 1:]
            try:
                if not same_bytes(work, "eh") and not same_bytes(odd, "eh"):
                    missed.append("columns %d-%d" % (a + d + 1, b + d))
            finally:
                wtcase._PROFILE_COLUMNS = columns
    check("eh: each field read one column off fails the round trip (passed: %s)" % missed,
          not missed)


def main():
    exe, work = sys.argv[1], sys.argv[2]
    write_case(work)
    wtcase.run(exe, work)
    with open(os.path.join(work, "console.txt"), "rb") as f:
        console = f.read().decode("latin-1")
    check("all 14 output files written",
          sorted(os.listdir(os.path.join(work, "output"))) == sorted(wtcase.OUTPUT_FILES))
    # The component file's header echoed (2I5,F10.0): GAMMA 3.3 shows as "3.".
    check("console: the component file's header echo", "\n   50    3        3.\n" in console)
    check("console: no grouping line (GAMMA 3.3 has fixed ratios)", "RLH=" not in console)
    d2 = check_setup_files(work, console)
    grids = check_field_files(work, d2)
    check_profile(work, d2, grids)
    check_series(work, console)
    check_snapshots(work, grids)
    check_written_back(work)
    check_the_check(work)
    print("%d output files read, %d checks failed" % (len(wtcase.OUTPUT_FILES), len(FAILED)))
    sys.exit(1 if FAILED else 0)


if __name__ == "__main__":
    main()
