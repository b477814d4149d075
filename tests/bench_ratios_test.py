#!/usr/bin/env python3
"""scripts/bench-ratios --into on a page with its markers and on one without, from small result files in the
form scripts/bench leaves them; and scripts/bench and scripts/frame-cost parse under this bash.
usage: bench_ratios_test.py CHECKOUT"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None

TABLE = ["<!-- the table of scripts/bench-ratios: every row below is rewritten -->", "<!-- end of the table -->"]
LOADING = ["<!-- the loading figures of scripts/bench-ratios: every line below is rewritten -->",
           "<!-- end of the loading figures -->"]

# A program run once, and one run five times whose median differs from its mean.
RESULTS = {
    "bench_swf_movie_loading": [
        {"name": "LoadCompressedMovieAndReachEveryFrame", "run_name": "LoadCompressedMovieAndReachEveryFrame",
         "run_type": "iteration", "iterations": 62, "real_time": 11.5, "time_unit": "ms", "ours_per_peer": 2.2,
         "cpu_ours_per_peer": 2.16},
    ],
    "bench_swf_base": [
        {"name": "InflateThroughFileLayer/4/real_time_mean", "run_name": "InflateThroughFileLayer/4/real_time",
         "run_type": "aggregate", "aggregate_name": "mean", "repetitions": 5, "iterations": 5, "real_time": 9.0,
         "time_unit": "ms", "ours_per_peer": 1.99, "cpu_ours_per_peer": 1.98},
        {"name": "InflateThroughFileLayer/4/real_time_median", "run_name": "InflateThroughFileLayer/4/real_time",
         "run_type": "aggregate", "aggregate_name": "median", "repetitions": 5, "iterations": 5, "real_time": 9.3,
         "time_unit": "ms", "ours_per_peer": 1.61, "cpu_ours_per_peer": 1.45},
    ],
}


class BenchRatiosInto(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.results = []
        for program, rows in RESULTS.items():
            path = os.path.join(self.folder.name, program + ".json")
            with open(path, "w") as out:
                json.dump({"context": {"date": "2026-12-15T11:57:57+00:00"}, "benchmarks": rows}, out)
            with open(os.path.join(self.folder.name, program + ".load"), "w") as out:
                out.write("39.38\n")
            self.results.append(path)
        with open(os.path.join(self.folder.name, "machine.txt"), "w") as out:
            out.write("cpu: test, 8 cores\nLP_NUM_THREADS: unset\nload at start: 42.64 38.18 36.16\n")
        self.page = os.path.join(self.folder.name, "speed.md")

    def tearDown(self):
        self.folder.cleanup()

    def into(self, lines):
        with open(self.page, "w") as out:
            out.write("\n".join(lines))
        run = subprocess.run([os.path.join(CHECKOUT, "scripts", "bench-ratios"), "--into", self.page] + self.results,
                             capture_output=True, text=True)
        with open(self.page) as written:
            return run.returncode, written.read()

    def test_rewrites_the_table_and_the_loading_figures_between_their_markers_only(self):
        code, page = self.into(["# Speed", TABLE[0], "| old row |", TABLE[1], "between", LOADING[0], "- old figure",
                                LOADING[1], "after"])
        self.assertEqual(code, 0)
        self.assertNotIn("old row", page)
        self.assertNotIn("old figure", page)
        table = page[page.index(TABLE[0]):page.index(TABLE[1])]
        loading = page[page.index(LOADING[0]):page.index(LOADING[1])]
        self.assertIn("| bench_swf_base | InflateThroughFileLayer/4/real_time | 9.3 ms |", table)
        self.assertIn("LoadCompressedMovieAndReachEveryFrame", table)
        # Each figure with the conditions it held under: the median (not the mean) of the repeated row, how it
        # was run, the load as its program started and the machine.
        self.assertIn("1.61 in wall time, 1.45 in the process's CPU time", loading)
        self.assertNotIn("1.99", loading)
        self.assertIn("the median of 5 runs", loading)
        self.assertIn("2.20 in wall time, 2.16 in the process's CPU time", loading)
        self.assertIn("warm: every load in one process", loading)
        self.assertIn("62 iterations; load 39.38 as the program started", loading)
        self.assertIn("load at start: 42.64 38.18 36.16", loading)
        self.assertTrue(page.startswith("# Speed\n"))
        self.assertIn(TABLE[1] + "\nbetween\n" + LOADING[0], page)
        self.assertTrue(page.endswith(LOADING[1] + "\nafter"))

    def test_a_page_without_the_loading_markers_is_left_as_it_was(self):
        lines = ["# Speed", TABLE[0], "| old row |", TABLE[1]]
        code, page = self.into(lines)
        self.assertEqual(code, 1)
        self.assertEqual(page, "\n".join(lines))


class ScriptsParse(unittest.TestCase):
    def test_the_speed_scripts_parse(self):
        for script in ("bench", "frame-cost"):
            run = subprocess.run(["bash", "-n", os.path.join(CHECKOUT, "scripts", script)], capture_output=True,
                                 text=True)
            self.assertEqual(run.returncode, 0, script + ": " + run.stderr)


if __name__ == "__main__":
    unittest.main()
