#!/usr/bin/env python3
# swfrun bounds the errors a movie writes, per frame and in all, and counts the rest: a movie that places
# 1,000 clips at new depths outside the display list every frame (a new text each time, 9 MB over 150 frames
# unbounded) writes at most 32 of them a frame and 256 KiB in all, and the lines that tell the rest add up
# to every error left out.
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from load_movie_on_root_test import action, tag  # noqa: E402

FRAMES = 150
CLIPS = 1000
LINES_PER_FRAME = 32
BYTES_IN_ALL = 256 << 10


def push_str(text):
    return action(0x96, b'\x00' + text.encode() + b'\x00')


def push_int(value):
    return action(0x96, b'\x07' + struct.pack('<i', value))


def place_clips():
    # n = int(n); then CLIPS times: n = n + 1; _root.createEmptyMovieClip("c", 100000 + n)
    start = push_str('n') + push_str('n') + b'\x1c\x18\x1d' + push_int(0) + action(0x87, b'\x00') + b'\x17'
    loop = (push_str('n') + push_str('n') + b'\x1c' + push_int(1) + b'\x47\x1d'
            + push_int(100000) + push_str('n') + b'\x1c\x47' + push_str('c') + push_int(2)
            + push_str('_root') + b'\x1c' + push_str('createEmptyMovieClip') + b'\x52\x17'
            + action(0x96, b'\x04\x00') + b'\x50' + action(0x87, b'\x00') + b'\x17'
            + action(0x96, b'\x04\x00' + b'\x07' + struct.pack('<i', CLIPS)) + b'\x0f')
    back = -(len(loop) + 5)
    return start + loop + action(0x9d, struct.pack('<h', back)) + b'\x00'


def stage(width, height):
    # 15 bits a field: 0, width, 0, height in twips.
    bits = '01111' + ''.join(format(v, '015b') for v in (0, width * 20, 0, height * 20))
    bits += '0' * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def two_frame_movie(actions):
    body = stage(480, 320) + struct.pack('<HH', 12 << 8, 2)
    body += (tag(12, actions) + tag(1, b'')) * 2 + tag(0, b'')
    return b'FWS' + bytes([6]) + struct.pack('<I', 8 + len(body)) + body


def main():
    swfrun = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'depths.swf')
        with open(path, 'wb') as f:
            f.write(two_frame_movie(place_clips()))
        run = subprocess.run([swfrun, path, str(FRAMES)], capture_output=True, timeout=300)
    errors = run.stderr.decode(errors='replace').splitlines()
    depth_lines = [line for line in errors if 'is outside the display list' in line]
    per_frame = [int(m.group(1)) for m in (re.search(r'(\d+) more error lines left out of the log this frame$', line)
                                           for line in errors) if m]
    at_end = [int(m.group(1)) for m in (re.search(r'(\d+) error lines left out of the log once it was full$', line)
                                        for line in errors) if m]
    first_frame = errors[:LINES_PER_FRAME + 1]
    problems = []
    if run.returncode != 0:
        problems.append('status %d' % run.returncode)
    if len(run.stderr) > BYTES_IN_ALL:
        problems.append('%d bytes of errors' % len(run.stderr))
    if len(set(depth_lines)) != len(depth_lines) or len(depth_lines) < LINES_PER_FRAME:
        problems.append('%d depth lines, %d distinct' % (len(depth_lines), len(set(depth_lines))))
    if first_frame[-1:] != ['error: %s: %d more error lines left out of the log this frame'
                            % (path, CLIPS - LINES_PER_FRAME)] or \
            not all('is outside the display list' in line for line in first_frame[:-1]):
        problems.append('first frame: %r' % (first_frame[:2] + first_frame[-1:]))
    if len(at_end) != 1 or not any('the log of this movie is full' in line for line in errors):
        problems.append('no line telling the log is full and what it then left out')
    if len(depth_lines) + sum(per_frame) + sum(at_end) != FRAMES * CLIPS:
        problems.append('%d written + %d + %d counted != %d errors'
                        % (len(depth_lines), sum(per_frame), sum(at_end), FRAMES * CLIPS))
    if problems:
        print('; '.join(problems))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
