#!/usr/bin/env python3
"""The docs runner itself: what it takes for a match, and that it fails on a
stated value that differs, on a command that fails, on a wrong exit status,
on a fenced block it does not know and on a runnable block in a text fence.

usage: test_run_blocks.py SCRATCH
"""
import os
import shutil
import sys
import unittest

# No compiled module beside the runner in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_blocks  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRATCH = None


class Log:
    def write(self, text):
        pass


def where(k):
    return "doc:%d" % k


def shell(*lines):
    os.makedirs(SCRATCH, exist_ok=True)
    return run_blocks.run_shell(list(lines), SCRATCH, SCRATCH, where, Log())


def python(*lines):
    os.makedirs(SCRATCH, exist_ok=True)
    return run_blocks.run_python(list(lines), SCRATCH, SCRATCH, where, Log())


class Statements(unittest.TestCase):
    def test_the_forms_of_a_statement(self):
        cases = [
            ("wc -l < te   # prints: status 0; 50", (["status 0", "50"], 0)),
            ("cmp a b   # prints nothing", ([], 0)),
            ("run   # prints nothing (exit status 1)", ([], 1)),
            ("x   # the last record; prints: 1080.0 -0.0872", (["1080.0 -0.0872"], 0)),
            ('x  # prints: ...; "C 1.4 (DT 0.2 s); unstable at C 1.5"', (["...", "C 1.4 (DT 0.2 s); unstable at C 1.5"], 0)),
            ("x  # prints: C 0.4: status 3, blew up at 519.4 s (exit status 3)", (["C 0.4: status 3, blew up at 519.4 s"], 3)),
            ("x  # the script prints the heights", None),
            ("x  # cells (25, 92), (26, 92)", None),
        ]
        for line, want in cases:
            with self.subTest(line=line):
                self.assertEqual(run_blocks.stated(line), want)

    def test_what_matches_a_line(self):
        cases = [
            (["CHECK 1600 1600"], [" CHECK                1600                1600\r"], True),
            (["... NaN"], [" DX DT ALPHA =   2.00000   0.20000       NaN"], True),
            (["... aN"], [" DX DT ALPHA =   2.00000   0.20000       NaN"], False),
            (["flat basin: ..."], ["flat basin: h 4.000 m"], True),
            (["... 15 150 ..."], ["5 15 150 164 2.0000"], True),
            (["0"], ["10"], False),
            (["... 0"], ["10"], False),
            (["...", "c"], ["a", "b", "c"], True),
            (["...", "b"], ["a", "b", "c"], False),
            (["a"], ["a", "b"], False),
            ([], [], True),
            ([], ["a"], False),
        ]
        for items, lines, want in cases:
            with self.subTest(items=items, lines=lines):
                out = "\n".join(lines)
                got = not run_blocks.compare("w", items, 0, out, 0)
                self.assertEqual(got, want)


class Runs(unittest.TestCase):
    def expect_problems(self, run, cases):
        """Each block of lines run: no problem, or one that holds the text given."""
        for lines, problem in cases:
            with self.subTest(lines=lines):
                p = run(*lines)
                if problem is None:
                    self.assertEqual(p, [])
                else:
                    self.assertEqual(len(p), 1, p)
                    self.assertIn(problem, p[0])

    def test_shell_blocks(self):
        cases = [
            (["echo 50   # prints: 50"], None),
            (["echo 51   # prints: 50"], "doc:1: states 50"),
            (["printf 'a\\nb\\n'   # prints: a"], "states a"),
            (["false", "echo never"], "doc:1: the block failed with status 1"),
            (["sh -c 'echo x; exit 3'   # prints: x (exit status 3)"], None),
            (["sh -c 'echo x; exit 2'   # prints: x (exit status 3)"], "ended with 2"),
            (["sh -c 'exit 3'   # prints nothing"], "failed with status 3"),
            (["python3 -c \"print(1)", "print(2)\"   # prints: 1; 2"], None),
            (["mkdir -p d && cd d", "basename \"$PWD\"   # prints: d"], None),
            (["echo a >&2   # prints: a"], None),
            (["python3 - <<'PY'", "print(5)   # prints: 5", "PY"], None),
        ]
        self.expect_problems(shell, cases)

    def test_python_blocks(self):
        cases = [
            (["x = 3", "print(x)   # prints: 3"], None),
            (["x = 4", "print(x)   # prints: 3"], "states 3"),
            (["print(1,", "      2)   # prints: 1 2"], None),
            (["raise SystemExit('no')"], "doc:1: the block failed"),
        ]
        self.expect_problems(python, cases)

    def test_private_paths(self):
        self.assertEqual(run_blocks.substitute("rm -rf /tmp/sb && cp -r x /tmp/sb", "/s"),
                         "rm -rf /s/tmp/sb && cp -r x /s/tmp/sb")
        self.assertEqual(run_blocks.substitute("'/tmp/basin'; a/tmp/b", "/s"), "'/s/tmp/basin'; a/tmp/b")
        self.assertEqual(run_blocks.substitute("iconv x | less", "/s"), "iconv x | cat")


class Table(unittest.TestCase):
    """The documents of this tree, and copies with a block added or changed."""

    def copy(self):
        dst = os.path.join(SCRATCH, "docs-source")
        shutil.rmtree(dst, ignore_errors=True)
        for doc in run_blocks.DOCUMENTS:
            os.makedirs(os.path.dirname(os.path.join(dst, doc)), exist_ok=True)
            shutil.copy(os.path.join(SOURCE, doc), os.path.join(dst, doc))
        return dst

    def test_every_block_of_this_tree_is_known(self):
        self.assertEqual(run_blocks.check_table(SOURCE, list(run_blocks.GROUPS)), [])

    def test_a_new_block_is_refused(self):
        src = self.copy()
        for fence, lang in (("```", "sh"), ("```", "python"), ("```", "text"), ("```", ""),
                            ("~~~", "sh"), ("  ```", "sh")):
            with self.subTest(fence=fence + lang):
                with open(os.path.join(src, "README.md"), "a") as f:
                    f.write("\n%s%s\n%secho new\n%s\n" % (fence, lang, fence[:-3], fence))
                problems = run_blocks.check_table(src, list(run_blocks.GROUPS))
                self.assertTrue(any("echo new" in p for p in problems), problems)
                src = self.copy()

    def test_a_runnable_block_in_a_text_fence_is_refused(self):
        src = self.copy()
        path = os.path.join(src, "tests/reference/README.md")
        with open(path) as f:
            text = f.read()
        with open(path, "w") as f:
            f.write(text.replace("```sh\ntests/regenerate", "```text\ntests/regenerate"))
        problems = run_blocks.check_table(src, list(run_blocks.GROUPS))
        self.assertTrue(any("'regenerate' has the fence ```text" in p for p in problems), problems)

    def test_groups_registered_must_be_the_table_s(self):
        problems = run_blocks.check_table(SOURCE, list(run_blocks.GROUPS)[1:])
        self.assertTrue(any("registered groups" in p for p in problems), problems)


if __name__ == "__main__":
    SCRATCH = os.path.abspath(sys.argv.pop(1))
    shutil.rmtree(SCRATCH, ignore_errors=True)
    unittest.main()
