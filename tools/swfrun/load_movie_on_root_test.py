#!/usr/bin/env python3
# swfrun plays on a movie that a script loads into _root: the first movie traces "first" and loads
# "next.swf" into _root, which traces "next" on the following frame. The movies are written here byte by byte.
import os
import struct
import subprocess
import sys
import tempfile


def tag(code, body):
    if len(body) < 63:
        return struct.pack('<H', code << 6 | len(body)) + body
    return struct.pack('<HI', code << 6 | 63, len(body)) + body


def action(code, payload):
    return bytes([code]) + struct.pack('<H', len(payload)) + payload


def trace(text):
    return action(0x96, b'\x00' + text.encode() + b'\x00') + b'\x26'


def get_url(url, target):
    return action(0x83, url.encode() + b'\x00' + target.encode() + b'\x00')


def movie(actions, extra_tags=b''):
    # An empty stage rectangle (one byte: 0 bits per field), 12 frames per second, one frame.
    body = b'\x00' + struct.pack('<HH', 12 << 8, 1)
    body += extra_tags + tag(12, actions + b'\x00') + tag(1, b'') + tag(0, b'')
    return b'FWS' + bytes([6]) + struct.pack('<I', 8 + len(body)) + body


def main():
    swfrun = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'first.swf'), 'wb') as f:
            f.write(movie(trace('first') + get_url('next.swf', '_root')))
        with open(os.path.join(folder, 'next.swf'), 'wb') as f:
            f.write(movie(trace('next')))
        run = subprocess.run([swfrun, 'first.swf', '3'], cwd=folder, capture_output=True, text=True, timeout=60)
    expected = 'first\nnext\n'
    if run.returncode != 0 or run.stdout != expected:
        print('status %d, output %r, expected %r; errors: %s' % (run.returncode, run.stdout, expected, run.stderr))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
