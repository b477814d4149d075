#!/usr/bin/env python3
# swfrun keeps standard output for the traces: a movie with a tag no loader reads (code 255) and a trace prints
# the trace alone on standard output and the loader's report on standard error.
import os
import subprocess
import sys
import tempfile

from load_movie_on_root_test import movie, tag, trace


def main():
    swfrun = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'unknown-tag.swf')
        with open(path, 'wb') as f:
            f.write(movie(trace('traced'), extra_tags=tag(255, b'\x01\x02')))
        run = subprocess.run([swfrun, path, '1'], capture_output=True, text=True, timeout=60)
    report = '*** no tag loader for type 255\n'
    if run.returncode != 0 or run.stdout != 'traced\n' or report not in run.stderr:
        print('status %d, output %r, errors %r' % (run.returncode, run.stdout, run.stderr))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
