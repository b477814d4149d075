# Reads a screenshot on its own, independently of the code that wrote it (zlib and the PNG filters for an 8-bit
# RGB PNG, the raw bytes for a 24-bit TGA), and prints its size, then the pixel at each "x,y" argument, one
# "r g b" line each, and every pixel of each "x,y,width,height" rectangle row by row; (0, 0) is the picture's
# top-left. The arguments may also come from a file named "@FILE".
import struct, sys, zlib

data = open(sys.argv[1], 'rb').read()
if data[:8] == b'\x89PNG\r\n\x1a\n':
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            w, h, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour == 2
        if kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = w * 3
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    px = lambda x, y: tuple(rows[y][x * 3:x * 3 + 3])
else:
    w, h = struct.unpack('<HH', data[12:16])
    assert data[2] == 2 and data[16] == 24
    top_down = data[17] & 0x20
    px = lambda x, y: tuple(reversed(data[18 + ((y if top_down else h - 1 - y) * w + x) * 3:][:3]))
print(w, h)
# "@FILE": the points and rectangles are read from that file, as many as a test asks for (a command line has a
# limit).
args = sys.argv[2:]
if len(args) == 1 and args[0].startswith('@'):
    args = open(args[0][1:]).read().split()
for arg in args:
    values = list(map(int, arg.split(',')))
    if len(values) == 2:
        print(*px(*values))
    else:
        left, top, width, height = values
        for y in range(top, top + height):
            for x in range(left, left + width):
                print(*px(x, y))
