#!/usr/bin/env python3
# swfrun writes its traces and log lines through buffers: a movie that traces 2,000 lines and logs 3,000
# errors (Pop on an empty stack) gives every trace line, in order, and the errors the frame's bound lets
# through with the count of the rest, in a few dozen write calls (strace counts them).
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from load_movie_on_root_test import action, movie  # noqa: E402

TRACES = 2000
ERRORS = 3000
ERRORS_WRITTEN = 32  # a frame's bound


# The exit status ctest reads as "skipped": a machine whose sandbox forbids tracing cannot count the calls.
SKIPPED = 77


def main():
    swfrun = os.path.abspath(sys.argv[1])
    if subprocess.run(['strace', '-o', os.devnull, 'true'], capture_output=True).returncode != 0:
        print('strace cannot trace a process on this machine')
        return SKIPPED
    # trace(i) for i from 0 while i < TRACES, in register 0; then Pop on the empty stack ERRORS times.
    loop = (action(0x96, b'\x04\x00') + b'\x26'                                      # trace(r0)
            + action(0x96, b'\x04\x00') + b'\x50' + action(0x87, b'\x00') + b'\x17'  # r0 = r0 + 1
            + action(0x96, b'\x04\x00' + b'\x07' + TRACES.to_bytes(4, 'little')) + b'\x0f')  # r0 < TRACES
    back = -(len(loop) + 5)
    actions = (action(0x96, b'\x07' + (0).to_bytes(4, 'little')) + action(0x87, b'\x00') + b'\x17'
               + loop + action(0x9d, back.to_bytes(2, 'little', signed=True)) + b'\x17' * ERRORS)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'chatty.swf')
        with open(path, 'wb') as f:
            f.write(movie(actions))
        counts = os.path.join(folder, 'counts')
        # LeakSanitizer cannot run under ptrace: a sanitizer build is checked for leaks by the other tests.
        env = dict(os.environ)
        env['ASAN_OPTIONS'] = ':'.join(filter(None, [env.get('ASAN_OPTIONS', ''), 'detect_leaks=0']))
        run = subprocess.run(['strace', '-f', '-c', '-e', 'trace=write', '-o', counts, swfrun, path, '1'],
                             capture_output=True, text=True, timeout=120, env=env)
        with open(counts) as f:
            report = f.read()
    expected_out = ''.join('%d\n' % i for i in range(TRACES))
    errors = run.stderr.splitlines()
    match = re.search(r'^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?write$', report, re.M)
    writes = int(match.group(1)) if match else -1
    if run.returncode != 0 or run.stdout != expected_out:
        print('status %d, %d output bytes, expected %d' % (run.returncode, len(run.stdout), len(expected_out)))
        return 1
    # The movie's empty stage is warned of first; the frame's other lines are errors of the empty stack.
    written = errors.count('error: empty stack')
    left_out = re.fullmatch(r'error: %s: (\d+) more error lines left out of the log this frame' % re.escape(path),
                            errors[-1]) if errors else None
    if len(errors) != ERRORS_WRITTEN + 1 or not left_out or written + int(left_out.group(1)) != ERRORS:
        print('%d error lines, %d of the empty stack; first: %r, last: %r' % (len(errors), written, errors[:2],
                                                                            errors[-1:]))
        return 1
    if not 0 < writes <= 64:
        print('%d write calls for %d lines; strace said:\n%s' % (writes, TRACES + ERRORS, report))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
