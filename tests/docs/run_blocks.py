#!/usr/bin/env python3
"""Runs the fenced blocks of the READMEs and of the file reference, and
compares what their lines print with what their comments say they print.

usage: run_blocks.py run SOURCE BUILD SCRATCH GROUP
       run_blocks.py check SOURCE GROUP...

`run` runs the blocks of one group (GROUPS below), in order, in a copy of
the source tree under SCRATCH (emptied first); the copy's `build` is a link
to BUILD, the build whose programs the blocks use, except in the group that
builds a copy of its own. It ends with status 1 and the differences when a
stated value differs or a command fails, with 77 (skipped) for a block of
bench_run in a build without it. `check` reads the four documents and fails
when a fenced block is not in the table BLOCKS, when a block of the table is
not found or has another fence, when a runnable block is in no group or in
two, and when the groups named on its command line (those that CMake
registers) are not the groups of the table.

The convention of the documents. A comment that begins with `prints:` (or
holds `; prints:` after a note) states what its command prints, standard
output and standard error together, one item for each line that is not
blank, the items separated by `; ` (an item in double quotes may hold `; `):

    run && wc -l < output/te                   # prints: status 0; 50
    grep ALPHA console.txt                     # prints: ... NaN
    for f in output/*; do cmp "$f" ...; done   # prints nothing

Runs of blanks count as one blank. An item is a whole line; `... X` stands
for a line that ends with X, `X ...` for one that starts with X, `... X ...`
for one that holds X (at word boundaries); `...` alone for any number of
lines. A statement that ends with `(exit status N)` says that the command
ends with status N; every other command of a block must succeed. The
command of a comment is the whole shell command (or Python statement) that
holds its line: a comment on the last line of a command of several lines
states the output of all of it. A block fenced `text` is a template (its
placeholders in capitals) and is not run; every other block runs.

What the suite changes in a block: a path /tmp/NAME becomes
SCRATCH/tmp/NAME, so that parallel tests and other users of the machine do
not collide, and a pager (`| less`) becomes `| cat`, as there is no
terminal. Each block runs in a shell of its own under `set -e -o pipefail`,
from the top of the copy (the example's README from the example's folder),
with standard input from /dev/null. Two blocks are the suite's own
commands: the suite's `ctest` command is listed with `-N` (running it would
run this test again) and must list the suite with this test among it, and
the regeneration of the references runs in the copy, whose references must
come out as stored.
"""
import json
import os
import re
import shutil
import subprocess
import sys

DOCUMENTS = ("README.md", "docs/reference.md", "examples/shoal-beach/README.md",
             "tests/reference/README.md")

# Every fenced block of the documents: (document, a text of its first line
# that no other block of the document has on its first line, kind).
# Kinds: "sh", "python" (run), "template" (a `text` fence, not run).
BLOCKS = {
    "build-example": ("README.md", "cmake -S . -B build -DCMAKE_BUILD_TYPE=Release", "sh"),
    "suite": ("README.md", "ctest --test-dir build --output-on-failure", "sh"),
    "bench-example": ("README.md", "rm -rf /tmp/sb && cp -r examples/shoal-beach", "sh"),
    "bench-short": ("README.md", "rm -rf /tmp/sbs && cp -r tests/reference/shoal-beach-short", "sh"),
    "stability-template": ("README.md", "--depth H --west W", "template"),
    "stability-courant": ("README.md", "--courant 0.4011719", "sh"),
    "stability-length": ("README.md", "--west 15 --length 100", "sh"),
    "layout": ("docs/reference.md", "python3 - <<'PY'", "sh"),
    "jonswap": ("docs/reference.md", "python3 - <<'PY'", "sh"),
    "reader": ("docs/reference.md", "import sys; sys.path.insert(0, \"validation\")", "python"),
    "console": ("docs/reference.md", "(cd examples/shoal-beach && ../../build/wavetrans-225", "sh"),
    "checked-flume": ("docs/reference.md", "rm -rf /tmp/ref-f", "sh"),
    "checked-layout": ("docs/reference.md", "rm -rf /tmp/chk", "sh"),
    "example-run": ("examples/shoal-beach/README.md", "../../build/wavetrans-225 > console.txt", "sh"),
    "example-variants": ("examples/shoal-beach/README.md", "python3 make_inputs.py --end 600", "sh"),
    "regenerate": ("tests/reference/README.md", "tests/regenerate-references.sh build", "sh"),
}
# Two blocks of the reference begin alike (the worked layout and the JONSWAP
# sea, both `python3 - <<'PY'`): such blocks are told apart by their order.

# The groups: blocks that depend on one another run in order in one scratch
# copy; independent groups are separate tests, so that they run in parallel.
# "copy": the parts of the source the blocks read; "build": False where the
# group builds a copy of its own instead of linking the suite's build.
GROUPS = {
    # The README's build and example run in a fresh copy of the whole source,
    # then what needs that build: the reader of the example's files, the
    # suite's command (listed, not run: the suite is what runs this test) and
    # the regeneration of the references, which must leave them unchanged.
    "build": dict(copy=None, build=False,
                  blocks=[("build-example", "."), ("reader", "."), ("suite", "."),
                          ("regenerate", ".")]),
    "example": dict(copy=["examples/shoal-beach", "validation", "docs"],
                    blocks=[("example-run", "examples/shoal-beach"),
                            ("example-variants", "examples/shoal-beach")]),
    "console": dict(copy=["examples/shoal-beach"], blocks=[("console", ".")]),
    "bench-example": dict(copy=["examples/shoal-beach"], bench=True,
                          blocks=[("bench-example", ".")]),
    "bench-short": dict(copy=["tests/reference/shoal-beach-short"], bench=True,
                        blocks=[("bench-short", ".")]),
    "stability-courant": dict(copy=["validation"], blocks=[("stability-courant", ".")]),
    "stability-length": dict(copy=["validation"], blocks=[("stability-length", ".")]),
    "layout": dict(copy=["validation"],
                   blocks=[("layout", "."), ("jonswap", "."), ("checked-layout", ".")]),
    "checked-flume": dict(copy=["tests/reference/flume-124"], blocks=[("checked-flume", ".")]),
}


class Failure(Exception):
    pass


# ---------------------------------------------------------------- documents

FENCE = re.compile(r"^( *)(```|~~~)(\S*)\s*$")


def fenced_blocks(source, doc):
    """[(line of the opening fence, language, [lines of the block])] of a document."""
    with open(os.path.join(source, doc), encoding="utf-8") as f:
        lines = f.read().split("\n")
    out, k = [], 0
    while k < len(lines):
        m = FENCE.match(lines[k])
        if m is None:
            k += 1
            continue
        indent, fence, lang, start = m.group(1), m.group(2), m.group(3), k + 1
        body, k = [], k + 1
        while k < len(lines) and not re.match(r"^ *" + fence + r"\s*$", lines[k]):
            line = lines[k]
            body.append(line[len(indent):] if line.startswith(indent) else line.lstrip())
            k += 1
        if k == len(lines):
            raise Failure("%s:%d: a fence that is not closed" % (doc, start))
        out.append((start, lang, body))
        k += 1
    return out


def locate(source):
    """{block name: (document, line, language, lines)}, and the list of
    blocks of the documents that the table does not know."""
    found, unknown = {}, []
    for doc in DOCUMENTS:
        names = [n for n, b in BLOCKS.items() if b[0] == doc]
        pending = list(names)
        for start, lang, body in fenced_blocks(source, doc):
            first = body[0] if body else ""
            match = [n for n in pending if BLOCKS[n][1] in first]
            if not match:
                unknown.append("%s:%d: ```%s %s" % (doc, start, lang, first[:60]))
                continue
            name = match[0]          # the earliest of alike blocks, in table order
            pending.remove(name)
            found[name] = (doc, start, lang, body)
        for name in pending:
            unknown.append("%s: block %r (first line with %r) not found"
                           % (doc, name, BLOCKS[name][1]))
    return found, unknown


def check_table(source, registered):
    found, problems = locate(source)
    for name, (doc, start, lang, body) in found.items():
        kind = BLOCKS[name][2]
        want = {"sh": "sh", "python": "python", "template": "text"}[kind]
        if lang != want:
            problems.append("%s:%d: block %r has the fence ```%s, expected ```%s"
                            % (doc, start, name, lang, want))
        if kind == "template" and any(STATED.search(line) for line in body):
            problems.append("%s:%d: a template states output" % (doc, start))
    used = [b for g in GROUPS.values() for b, _ in g["blocks"]]
    for name, b in BLOCKS.items():
        if b[2] != "template" and used.count(name) != 1:
            problems.append("block %r runs in %d groups, not one" % (name, used.count(name)))
    if sorted(registered) != sorted(GROUPS):
        problems.append("registered groups %s differ from the table's %s"
                        % (sorted(registered), sorted(GROUPS)))
    return problems


# ------------------------------------------------------------ stated output

STATED = re.compile(r"#\s*(?:[^#]*?;\s+)?prints(:|\s+nothing\b)(.*)$")
STATUS = re.compile(r"\s*\(exit status (\d+)\)\s*$")


def stated(line):
    """(items, exit status) stated by the comment of a line, or None."""
    m = STATED.search(line)
    if m is None:
        return None
    text, status = m.group(2), 0
    s = STATUS.search(text)
    if s:
        status, text = int(s.group(1)), text[:s.start()]
    if m.group(1) != ":":
        if text.strip():
            raise Failure("`prints nothing` followed by %r" % text)
        return [], status
    return split_items(text), status


def split_items(text):
    """The items of a statement: separated by `; `, an item in double quotes
    taken whole (it may hold `; `)."""
    items, rest = [], text.strip()
    while rest:
        if rest.startswith('"'):
            end = rest.find('"', 1)
            while end != -1 and not re.match(r"\s*(;\s|$)", rest[end + 1:]):
                end = rest.find('"', end + 1)
            if end == -1:
                raise Failure("a quoted item that does not end: %s" % text)
            items.append(rest[1:end])
            rest = re.sub(r"^\s*;?\s*", "", rest[end + 1:])
        else:
            head, sep, rest = rest.partition("; ")
            items.append(head.strip())
            rest = rest.strip()
    return items


def squeeze(s):
    return " ".join(s.split())


def item_matches(item, line):
    head, tail = item.startswith("... "), item.endswith(" ...")
    core = item[4 if head else 0:len(item) - 4 if tail else len(item)]
    if not head and not tail:
        return line == core
    pattern = ("" if head else "^") + r"(?:^|(?<=[\s:=(]))" + re.escape(core) + \
        r"(?=$|[\s,;:)])" + ("" if tail else "$")
    return re.search(pattern, line) is not None


def lines_match(items, lines):
    """True when the lines are the items, `...` items standing for any lines."""
    if not items:
        return not lines
    if items[0] == "...":
        return any(lines_match(items[1:], lines[k:]) for k in range(len(lines) + 1))
    return bool(lines) and item_matches(items[0], lines[0]) and lines_match(items[1:], lines[1:])


def compare(where, items, status, output, got_status):
    lines = [squeeze(s) for s in output.splitlines() if s.strip()]
    problems = []
    if not lines_match([squeeze(i) if i != "..." else i for i in items], lines):
        problems.append("%s: states %s\n  printed %s" % (
            where, "; ".join(items) if items else "nothing",
            "\n          ".join(lines) if lines else "nothing"))
    if status != got_status:
        problems.append("%s: states exit status %d, ended with %d" % (where, status, got_status))
    return problems


# ------------------------------------------------------------------ running

def substitute(text, scratch):
    text = re.sub(r"(?<![\w/.])/tmp/(?=[\w.-])", scratch + "/tmp/", text)
    text = re.sub(r"\|\s*less\b", "| cat", text)
    return text


def complete(text):
    """True when bash reads the text as whole commands."""
    r = subprocess.run(["bash", "-n"], input=text, capture_output=True, text=True)
    return r.returncode == 0 and "here-document" not in r.stderr


def shell_commands(body):
    """The block cut into whole commands: [(first line, last line)], 0-based."""
    out, k = [], 0
    while k < len(body):
        if not body[k].strip() or body[k].lstrip().startswith("#"):
            k += 1
            continue
        end = k
        while not complete("\n".join(body[k:end + 1]) + "\n"):
            end += 1
            if end == len(body):
                raise Failure("line %d: a command that does not end" % (k + 1))
        out.append((k, end))
        k = end + 1
    return out


MARK = "@@docs-block-command %d@@"
STATUS_MARK = "@@docs-block-status %d $__docs_status@@"


def run_shell(body, cwd, scratch, where, log):
    commands = shell_commands(body)
    script = ["set -e -o pipefail"]
    for n, (a, b) in enumerate(commands):
        st = [s for s in (stated(body[k]) for k in range(a, b + 1)) if s is not None]
        text = substitute("\n".join(body[a:b + 1]), scratch)
        script.append("printf '\\n%s\\n'" % (MARK % n))
        if any(s[1] != 0 for s in st):
            # A command stated to fail: its status is printed, not fatal.
            script += ["set +e", text, "__docs_status=$?", "set -e",
                       "printf '\\n%%s\\n' \"%s\"" % (STATUS_MARK % n)]
        else:
            script.append(text)
    script.append("printf '\\n%s\\n'" % (MARK % len(commands)))
    r = subprocess.run(["bash", "--noprofile", "--norc", "-c", "\n".join(script) + "\n"],
                       cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    out = r.stdout.decode("utf-8", "replace")
    log.write(out)
    # The output of each command, and the status of those stated to fail.
    parts, status, current = {}, {}, None
    for line in out.split("\n"):
        m = re.match(r"^@@docs-block-(command|status) (\d+)(?: (\d+))?@@$", line)
        if m and m.group(1) == "command":
            current = int(m.group(2))
            parts[current] = []
        elif m:
            status[int(m.group(2))] = int(m.group(3))
        elif current is not None:
            parts[current].append(line)
    problems = []
    if r.returncode != 0:
        last = max(parts) if parts else 0
        a, b = commands[last] if last < len(commands) else commands[-1]
        problems.append("%s: the block failed with status %d in its command\n  %s\n%s" % (
            where(a + 1), r.returncode, body[a].strip(), "\n".join(parts.get(last, []))[-3000:]))
        return problems
    for n, (a, b) in enumerate(commands):
        st = [stated(body[k]) for k in range(a, b + 1)]
        st = [s for s in st if s is not None]
        if not st:
            continue
        items = [i for s in st for i in s[0]]
        want = max(s[1] for s in st)
        got = status.get(n, 0)
        problems += compare(where(b + 1), items, want,
                            "\n".join(parts.get(n, [])), got)
    return problems


PY_DRIVER = r"""
import ast, contextlib, io, json, sys, traceback
with open(sys.argv[1]) as f:
    src = f.read()
results, ns = [], {"__name__": "__main__"}
for stmt in ast.parse(src).body:
    buf = io.StringIO()
    code = compile(ast.Module(body=[stmt], type_ignores=[]), "<block>", "exec")
    try:
        with contextlib.redirect_stdout(buf), contextlib.redirect_stderr(buf):
            exec(code, ns)
    except BaseException:
        results.append([stmt.lineno, stmt.end_lineno, buf.getvalue() + traceback.format_exc(), 1])
        break
    results.append([stmt.lineno, stmt.end_lineno, buf.getvalue(), 0])
with open(sys.argv[2], "w") as f:
    json.dump(results, f)
"""


def run_python(body, cwd, scratch, where, log):
    src = os.path.join(scratch, "block.py")
    res = os.path.join(scratch, "block.json")
    with open(src, "w") as f:
        f.write(substitute("\n".join(body) + "\n", scratch))
    r = subprocess.run([sys.executable, "-c", PY_DRIVER, src, res], cwd=cwd,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if r.returncode != 0:
        return ["%s: the block could not run:\n%s%s" % (where(0), r.stdout, r.stderr)]
    problems = []
    with open(res) as f:
        results = json.load(f)
    for a, b, out, failed in results:
        log.write(out)
        if failed:
            return problems + ["%s: the block failed in its statement:\n%s" % (where(a), out)]
        st = [stated(body[k - 1]) for k in range(a, b + 1)]
        st = [s for s in st if s is not None]
        if st:
            problems += compare(where(b), [i for s in st for i in s[0]],
                                0, out, 0)
    return problems


def source_files(source, parts):
    """The files of the source tree to copy: those git knows (tracked, or new
    and not ignored) where the source is a git checkout, else every file but
    the build folders; limited to the given parts."""
    r = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                        "--exclude-standard"], capture_output=True)
    if r.returncode == 0:
        files = [f for f in r.stdout.decode().split("\0") if f]
    else:
        files = []
        for top, dirs, names in os.walk(source):
            rel = os.path.relpath(top, source)
            if rel == ".":
                dirs[:] = [d for d in dirs if not d.startswith(("build", ".git", "out"))]
            files += [os.path.normpath(os.path.join(rel, n)) for n in names]
    files = [f for f in files if os.path.isfile(os.path.join(source, f))]
    if parts is not None:
        files = [f for f in files if any(f == p or f.startswith(p + "/") for p in parts)]
    return files


def make_copy(source, repo, parts):
    for f in source_files(source, parts):
        dst = os.path.join(repo, f)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(os.path.join(source, f), dst)


def git_snapshot(repo):
    """The copy as a git repository of one commit, so that the scripts that
    ask git what changed see the copy's own changes."""
    git = ["git", "-C", repo, "-c", "user.name=docs", "-c", "user.email=docs@localhost",
           "-c", "commit.gpgsign=false"]
    for args in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "copy"]):
        subprocess.run(git + args, check=True, stdout=subprocess.DEVNULL)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def same_tree(a, b):
    """The relative paths whose contents differ between two folders."""
    def files(top):
        return {os.path.relpath(os.path.join(d, n), top)
                for d, _, names in os.walk(top) for n in names}
    fa, fb = files(a), files(b)
    differ = sorted(fa ^ fb)
    for f in sorted(fa & fb):
        if read_bytes(os.path.join(a, f)) != read_bytes(os.path.join(b, f)):
            differ.append(f)
    return differ


def run_group(source, build, scratch, group):
    if group not in GROUPS:
        raise Failure("no group %r (groups: %s)" % (group, ", ".join(sorted(GROUPS))))
    if re.search(r"\s", scratch):
        raise Failure("the scratch folder %r holds a blank: the blocks take it unquoted" % scratch)
    g = GROUPS[group]
    if g.get("bench") and not os.path.exists(os.path.join(build, "bench", "bench_run")):
        print("no bench/bench_run in %s (WAVETRANS_BENCH off): the block is not run" % build)
        sys.exit(77)
    found, unknown = locate(source)
    if unknown:
        raise Failure("blocks the table does not know:\n" + "\n".join(unknown))
    shutil.rmtree(scratch, ignore_errors=True)
    repo = os.path.join(scratch, "repo")
    os.makedirs(os.path.join(scratch, "tmp"))
    os.makedirs(repo)
    make_copy(source, repo, g["copy"])
    if g.get("build", True):
        os.symlink(os.path.abspath(build), os.path.join(repo, "build"))
    else:
        git_snapshot(repo)
    problems = []
    with open(os.path.join(scratch, "output.log"), "w") as log:
        for name, cwd in g["blocks"]:
            doc, start, lang, body = found[name]
            print("== %s:%d (block %s)" % (doc, start, name), flush=True)
            log.write("== %s:%d (block %s)\n" % (doc, start, name))

            def where(k, doc=doc, start=start, name=name):
                """The place in the document of the block's line k (1 its first)."""
                return "%s:%d (block %s)" % (doc, start + k, name)
            if name == "suite":
                body = suite_listing(body)
            run = run_python if lang == "python" else run_shell
            p = run(body, os.path.join(repo, cwd), scratch, where, log)
            log.flush()
            problems += p
            if p:
                break
            if name == "regenerate":
                differ = same_tree(os.path.join(source, "tests", "reference"),
                                   os.path.join(repo, "tests", "reference"))
                if differ:
                    problems.append("%s: the references regenerated in the copy differ from "
                                    "the stored ones: %s" % (where(0), ", ".join(differ[:20])))
    return problems


def suite_listing(body):
    """The suite's own command, as a listing of its tests: running it here
    would run this test again. The command must list the suite's tests,
    this group among them."""
    cmds = [line for line in body if line.strip() and not line.lstrip().startswith("#")]
    if len(cmds) != 1 or not cmds[0].startswith("ctest "):
        raise Failure("the suite's block is no longer one ctest command: %r" % body)
    return [cmds[0] + " -N | grep -E '^ *Test +#[0-9]+: docs\\.build$|^Total Tests:'"
            "  # prints: ... docs.build; ... Total Tests: ..."]


def main(argv):
    if len(argv) >= 2 and argv[0] == "check":
        problems = check_table(argv[1], argv[2:])
    elif len(argv) == 5 and argv[0] == "run":
        problems = run_group(*argv[1:])
    else:
        sys.exit(__doc__)
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except Failure as e:
        sys.exit(str(e))
