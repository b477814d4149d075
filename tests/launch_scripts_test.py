#!/usr/bin/env python3
"""./run and scripts/install-deps with stand-in dpkg-query, apt-get, sudo and cmake first on PATH, which log
their calls: install-deps asks about every package of the chosen sets in one query and installs exactly the
missing ones; ./run refuses bad arguments before installing or building anything.
usage: launch_scripts_test.py CHECKOUT"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None

# Each stand-in appends its name and arguments to calls.log. dpkg-query answers "ii" for every package
# except those named in NOT_INSTALLED.
STAND_INS = {
    "dpkg-query": r'''#!/bin/sh
printf '%s\n' "dpkg-query $*" | tr -d '\\' >> "$CALLS"
for p in "$@"; do
  case "$p" in -*) continue ;; esac
  case " $NOT_INSTALLED " in *" $p "*) ;; *) echo "$p:amd64 ii " ;; esac
done
''',
    "apt-get": '#!/bin/sh\necho "apt-get $*" >> "$CALLS"\n',
    "sudo": '#!/bin/sh\n"$@"\n',
    "cmake": '#!/bin/sh\necho "cmake $*" >> "$CALLS"\nexit 1\n',
    "dpkg": '#!/bin/sh\necho "dpkg $*" >> "$CALLS"\nexit 1\n',
}


class LaunchScripts(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.calls = os.path.join(self.folder.name, "calls.log")
        bin_folder = os.path.join(self.folder.name, "bin")
        os.mkdir(bin_folder)
        for name, text in STAND_INS.items():
            path = os.path.join(bin_folder, name)
            with open(path, "w") as out:
                out.write(text)
            os.chmod(path, 0o755)
        self.environment = dict(os.environ, PATH=bin_folder + ":/usr/bin:/bin", CALLS=self.calls, NOT_INSTALLED="")

    def tearDown(self):
        self.folder.cleanup()

    def run_script(self, *arguments, not_installed=""):
        self.environment["NOT_INSTALLED"] = not_installed
        return subprocess.run([os.path.join(CHECKOUT, arguments[0]), *arguments[1:]], env=self.environment,
                              capture_output=True, text=True, timeout=60)

    def logged_calls(self):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as calls:
            return calls.read().splitlines()

    def test_everything_installed_takes_one_query_and_installs_nothing(self):
        result = self.run_script("scripts/install-deps", "play", "build")
        self.assertEqual(0, result.returncode, result.stderr)
        calls = self.logged_calls()
        self.assertEqual(1, len(calls), calls)
        self.assertTrue(calls[0].startswith("dpkg-query -W"), calls)
        self.assertIn(" libgles1 ", calls[0] + " ")
        self.assertIn(" libsdl1.2-dev ", calls[0] + " ")
        self.assertNotIn("prosody", calls[0], "playing and building do not ask for the test servers")

    def test_only_the_missing_packages_of_the_chosen_sets_are_installed(self):
        result = self.run_script("scripts/install-deps", "test", not_installed="prosody sox libgles1")
        self.assertEqual(0, result.returncode, result.stderr)
        calls = self.logged_calls()
        self.assertEqual(3, len(calls), calls)
        self.assertTrue(calls[1].startswith("apt-get update"), calls)
        install = calls[2].split()
        self.assertEqual(["apt-get", "install"], install[:2], calls)
        packages = [word for word in install[2:] if not word.startswith("-")]
        self.assertEqual(["sox", "prosody"], packages, "libgles1 belongs to the play set, not asked for")

    def test_no_set_means_all_three(self):
        self.run_script("scripts/install-deps")
        query = self.logged_calls()[0]
        for package in ("libgles1", "cmake", "prosody"):
            self.assertIn(" " + package + " ", query + " ")

    def test_an_unknown_set_is_refused_before_any_query(self):
        result = self.run_script("scripts/install-deps", "games")
        self.assertEqual(2, result.returncode)
        self.assertIn("usage: scripts/install-deps", result.stderr)
        self.assertEqual([], self.logged_calls())

    def test_run_refuses_a_missing_data_folder_before_installing_or_building(self):
        result = self.run_script("run", "--data", "/nonexistent/skate-data")
        self.assertEqual(1, result.returncode)
        self.assertEqual("run: data folder /nonexistent/skate-data does not exist\n", result.stderr)
        self.assertEqual([], self.logged_calls())

    def test_run_refuses_unknown_arguments_before_installing_or_building(self):
        for arguments in (["--bogus"], ["--data"]):
            result = self.run_script("run", *arguments)
            self.assertEqual(2, result.returncode, arguments)
            self.assertIn("usage: ./run", result.stderr)
        self.assertEqual([], self.logged_calls())


if __name__ == "__main__":
    unittest.main()
