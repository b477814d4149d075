#!/usr/bin/env python3
"""Every "// Intended:" mark of the covered source folders names the kind of fault its mend mends, so a mark that
names none (a speed-up, a tidy-up, a choice left open) cannot come back.
usage: mend_marks_test.py CHECKOUT"""
import os
import re
import sys
import tempfile
import unittest

CHECKOUT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None

# The folders whose marks are held to the kinds; a folder joins once its marks all name one.
COVERED_FOLDERS = ["engine", "swf", "game", "online", "platform", "tools"]
SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".py")
KINDS = ["crash", "lost data", "corrupted data", "wrong result", "failure told as success", "unsafe input"]

MARK = "// Intended:"
NAMED_MARK = re.compile(r"// Intended: (%s): \S" % "|".join(re.escape(kind) for kind in KINDS))


def marks_naming_no_kind(root, folders):
    """Each mark of the folders' sources that names no kind, as "path:line: text"."""
    found = []
    for folder in folders:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        if MARK in line and not NAMED_MARK.search(line):
                            found.append("%s:%d: %s" % (os.path.relpath(path, root), number, line.strip()))
    return found


class MendMarks(unittest.TestCase):
    def test_every_mark_of_the_covered_folders_names_a_kind(self):
        unnamed = marks_naming_no_kind(CHECKOUT, COVERED_FOLDERS)
        self.assertEqual([], unnamed, "marks naming no kind of fault:\n" + "\n".join(unnamed))

    def test_a_mark_naming_no_kind_is_found_wherever_it_stands(self):
        cases = [
            ("a.cpp", "\t// Intended: faster than the table walk.\n", True),
            ("b.h", "x = 1; // Intended: a choice the text leaves open.\n", True),
            ("c.c", "/* */ // Intended: crashes less\n", True),
            ("d.py", "# // Intended: wrong result:\n", True),
            ("e.cpp", "// Intended: wrong result: a flipped sign drew the picture mirrored.\n", False),
            ("f.cpp", "\t// Intended: failure told as success: a short write was reported as saved.\n", False),
            ("g.txt", "// Intended: faster.\n", False),
        ]
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "covered", "deep"))
            os.makedirs(os.path.join(root, "elsewhere"))
            for name, text, _ in cases:
                with open(os.path.join(root, "covered", "deep", name), "w") as out:
                    out.write("// one line first\n" + text)
            with open(os.path.join(root, "elsewhere", "z.cpp"), "w") as out:
                out.write("// Intended: faster.\n")
            found = marks_naming_no_kind(root, ["covered"])
        expected = [os.path.join("covered", "deep", name) + ":2" for name, _, unnamed in cases if unnamed]
        self.assertEqual(expected, [entry.split(": ", 1)[0] for entry in found])


if __name__ == "__main__":
    unittest.main()
