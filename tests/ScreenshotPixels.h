// ScreenshotPixels: chosen pixels of a PNG screenshot, read by python3 on its own (zlib and the PNG filters).
#ifndef TESTS_SCREENSHOT_PIXELS_H
#define TESTS_SCREENSHOT_PIXELS_H

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Reads chosen pixels back out of a PNG so a test can compare them with expected colours.
// screenshotPixels writes a small Python decoder beside the picture, runs it with the points as
// arguments and parses one line of three numbers a point. The results keep the order of the
// points, and near then compares each with a colour.
struct ScreenshotPixel
{
	int r = -1, g = -1, b = -1;
	bool near(int R, int G, int B, int tolerance = 12) const
	{
		// Each channel is judged alone and the bound is included: 200 with tolerance 12 takes 188
		// to 212.
		return std::abs(r - R) <= tolerance && std::abs(g - G) <= tolerance && std::abs(b - B) <= tolerance;
	}
};

inline std::ostream& operator<<(std::ostream& out, const ScreenshotPixel& p)
{
	return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

//! The pixels at the points of an 8-bit RGB PNG; an empty list when python3 cannot read it.
inline std::vector<ScreenshotPixel> screenshotPixels(const std::string& png, const std::vector<std::pair<int, int>>& points)
{
	// The raw string hands the backslashes to Python untouched. Each decompressed row is a filter
	// byte plus w * 3 bytes, so 1441 for a width of 480, and is rebuilt from the finished row
	// above.
	static const char* const program = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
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
for arg in sys.argv[2:]:
    x, y = map(int, arg.split(','))
    print(*rows[y][x * 3:x * 3 + 3])
)";
	const std::string script = png + ".py";
	// The temporary stream closes at the end of this statement, so the script is complete before
	// python3 opens it.
	std::ofstream(script) << program;
	std::string command = "python3 '" + script + "' '" + png + "'";
	for (const auto& p : points)
		command += " " + std::to_string(p.first) + "," + std::to_string(p.second);
	std::vector<ScreenshotPixel> pixels;
	FILE* pipe = popen((command + " 2> /dev/null").c_str(), "r");
	ScreenshotPixel p;
	while (pipe && std::fscanf(pipe, "%d %d %d", &p.r, &p.g, &p.b) == 3)
		pixels.push_back(p);
	if (pipe)
		pclose(pipe);
	// A point right of the picture prints a blank line, which fscanf skips, moving later pixels
	// onto wrong points; a short count therefore drops them all.
	if (pixels.size() != points.size())
		pixels.clear();
	return pixels;
}

#endif
