#!/usr/bin/python3
"""Plots of the validation cases, model against measurements, from the
result files that the case scripts leave in their work directories.

usage: /usr/bin/python3 validation/plot.py BUILD_DIR [OUT_DIR]
BUILD_DIR is the build tree in which `ctest -L validation` ran (the cases
work in BUILD_DIR/validation/<case>/); the PNGs go to OUT_DIR (default docs/).
Needs matplotlib (Debian: apt-get install -y python3-matplotlib); the case
scripts and the tests do not.
"""
import json
import os
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError as e:
    sys.exit("plot.py: %s cannot import matplotlib (%s); on Debian: apt-get install "
             "python3-matplotlib, then run /usr/bin/python3 validation/plot.py BUILD_DIR"
             % (sys.executable, e))

BLUE, RED = "#1f5fa8", "#c23b22"
# Fit for print: no text below 9 pt at 120 dpi.
DPI = 120
plt.rcParams.update({"font.size": 10, "legend.fontsize": 9, "axes.titlesize": 10,
                     "axes.labelsize": 10, "xtick.labelsize": 9, "ytick.labelsize": 9})


def load(build, case):
    with open(os.path.join(build, "validation", case, "result.json")) as f:
        return json.load(f)


def save(fig, out, name, rect=(0, 0, 1, 1)):
    fig.tight_layout(rect=rect)
    fig.savefig(os.path.join(out, name), dpi=DPI)
    plt.close(fig)


def hansen_svendsen(build, out):
    fig, axes = plt.subplots(2, 2, figsize=(11, 6.5), sharex=True)
    for col, case in enumerate(("spilling", "plunging")):
        r = load(build, "hansen-svendsen-" + case)
        mx = [m[0] for m in r["meas"]]
        xb, Hb, xb_m, Hb_m = r["break"]
        ax = axes[0][col]
        ax.plot(r["x"], [1000 * h for h in r["H"]], color=BLUE, label="model")
        ax.plot(mx, [1000 * m[1] for m in r["meas"]], "o", ms=4, mfc="none", color=RED,
                label="measured")
        ax.axvline(xb, color=RED, ls=":", lw=1.0)
        ax.plot([xb], [1000 * Hb], "*", ms=11, color=RED, label="measured break point")
        ax.plot([xb_m], [1000 * Hb_m], "*", ms=11, mfc="none", color=BLUE, label="model break point")
        ax.set_title("Hansen & Svendsen (1979), %s (%s)" % (case, "061071" if col == 0 else "031041"))
        ax.set_ylabel("wave height H (mm)")
        ax.set_xlim(-0.5, 12.5)
        ax.legend(loc="lower left")
        ax = axes[1][col]
        ax.plot(r["x"], [1000 * m for m in r["mwl"]], color=BLUE)
        ax.plot(mx, [1000 * m[2] for m in r["meas"]], "o", ms=4, mfc="none", color=RED)
        ax.axvline(xb, color=RED, ls=":", lw=1.0)
        ax.axhline(0.0, color="0.7", lw=0.5)
        ax.set_ylabel("mean water level (mm)")
        ax.set_xlabel("x from the toe of the 1:34.26 slope (m)")
    fig.text(0.5, 0.005, "H: model, the mean height of the zero-up-crossing waves (file h, label HAKOU); "
             "measured, the wave height at each gauge. Dotted line: the measured break point.",
             ha="center", va="bottom", fontsize=9)
    save(fig, out, "validation-hansen-svendsen.png", rect=(0, 0.04, 1, 1))


def mase_kirby(build, out):
    r = load(build, "mase-kirby")
    fig, ax = plt.subplots(figsize=(7, 3.6))
    lx = [p[0] for p in r["line"]]
    ax.plot(lx, [100 * p[1] for p in r["line"]], color=BLUE, label="model")
    ax.plot(r["x"], [100 * v for v in r["model"]], "s", ms=4, color=BLUE, label="model at the gauges")
    ax.plot(r["x"], [100 * v for v in r["meas"]], "o", ms=5, mfc="none", color=RED, label="measured")
    ax.set_xlabel("x from the toe of the 1:20 slope (m)")
    ax.set_ylabel("Hm0 (cm)")
    ax.set_ylim(0, 8)
    ax.set_title("Mase & Kirby (1992), run 2: random waves on a 1:20 slope")
    ax.legend(loc="lower left")
    save(fig, out, "validation-mase-kirby.png")


def berkhoff(build, out):
    r = load(build, "berkhoff")
    fig, axes = plt.subplots(2, 4, figsize=(12, 6), sharey=True)
    for sec in range(1, 9):
        ax = axes[(sec - 1) // 4][(sec - 1) % 4]
        line = r["lines"][str(sec)]
        ax.plot([p[0] for p in line], [p[1] for p in line], color=BLUE, label="model")
        for src, mark in (("A", "o"), ("B", "x")):
            pts = [p for p in r["points"] if p[0] == src and p[1] == sec]
            if pts:
                k = 3 if sec <= 5 else 2
                ax.plot([p[k] for p in pts], [p[4] for p in pts], mark, ms=4,
                        mfc="none", color=RED, label="measured (%s)" % src)
        ax.set_title("section %d (%s)" % (sec, "x = %d m" % (2 * sec - 1) if sec <= 5
                                          else "y = %d m" % (2 * (sec - 7))))
        ax.set_xlabel("y (m)" if sec <= 5 else "x (m)")
        ax.set_ylim(0, 2.6)
        if sec in (1, 5):
            ax.set_ylabel("H / H0")
        if sec == 2:
            ax.legend(loc="upper left")
    fig.suptitle("Berkhoff, Booij & Radder (1982): elliptic shoal")
    save(fig, out, "validation-berkhoff.png")


def dingemans(build, out):
    r = load(build, "dingemans")
    fig, ax = plt.subplots(figsize=(10, 4.8))
    lx = [p[0] for p in r["line"]]
    colours = (BLUE, "#2a9d3c", "#8a3ab9")
    for h in range(3):
        ax.plot(lx, [1000 * p[1][h] for p in r["line"]], color=colours[h], label="model, harmonic %d" % (h + 1))
        ax.plot([m[0] for m in r["meas"]], [1000 * m[2][h] for m in r["meas"]], "o", ms=5,
                mfc="none", color=colours[h], label="measured, harmonic %d" % (h + 1))
    ax2 = ax.twinx()
    ax2.fill_between([p[0] for p in r["bottom"]], [-p[1] for p in r["bottom"]], -1.0, color="0.85")
    ax2.set_ylim(-1.0, 1.5)
    ax2.set_yticks([])
    ax.set_zorder(ax2.get_zorder() + 1)
    ax.patch.set_visible(False)
    ax.set_xlim(6, 42)
    ax.set_xlabel("x from the wavemaker (m, flume scale)")
    ax.set_ylabel("amplitude (mm)")
    ax.set_title("Dingemans (1994), submerged bar, condition A")
    ax.legend(ncol=2, loc="upper left")
    save(fig, out, "validation-dingemans.png")


def main():
    build = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "docs")
    os.makedirs(out, exist_ok=True)
    hansen_svendsen(build, out)
    mase_kirby(build, out)
    berkhoff(build, out)
    dingemans(build, out)


if __name__ == "__main__":
    main()
