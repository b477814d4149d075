// Seeds of the Quake 3 fuzz target: a small level (a polygon, a curved patch and a billboard, with
// entities) and a shader script whose stages use every kind of key.
#include "FuzzSeeds.h"

#include <cstring>

namespace
{
class SLevelBytes
{
public:
	void i32(int32_t v)
	{
		for (int b = 0; b < 4; ++b)
			Lump.push_back(uint8_t(uint32_t(v) >> (8 * b)));
	}
	void f32(float v)
	{
		uint32_t bits;
		std::memcpy(&bits, &v, 4);
		i32(int32_t(bits));
	}
	void name(const char* text)
	{
		for (size_t i = 0; i < 64; ++i)
			Lump.push_back(i < std::strlen(text) ? uint8_t(text[i]) : 0);
	}
	void text(const char* body) { Lump.insert(Lump.end(), body, body + std::strlen(body)); }
	//! Ends the lump being written as lump index.
	void end(int index) { Lumps[index].swap(Lump), Lump.clear(); }

	std::vector<uint8_t> file()
	{
		std::vector<uint8_t> out = {'I', 'B', 'S', 'P', 46, 0, 0, 0};
		int32_t offset = 8 + 17 * 8;
		for (const std::vector<uint8_t>& lump : Lumps)
		{
			for (int32_t v : {offset, int32_t(lump.size())})
				for (int b = 0; b < 4; ++b)
					out.push_back(uint8_t(uint32_t(v) >> (8 * b)));
			offset += int32_t(lump.size());
		}
		for (const std::vector<uint8_t>& lump : Lumps)
			out.insert(out.end(), lump.begin(), lump.end());
		return out;
	}

private:
	std::vector<uint8_t> Lump;
	std::vector<uint8_t> Lumps[17];
};

FuzzSeed level()
{
	SLevelBytes bsp;
	bsp.text("{\n\"classname\" \"worldspawn\"\n}\n");
	bsp.end(0);
	// "noshader" is the built-in shader: the faces reach the shader mesh without any file.
	bsp.name("noshader");
	bsp.i32(0);
	bsp.i32(1);
	bsp.end(1);
	for (int v = 0; v < 13; ++v)
	{
		const float x = float(v % 3), y = float(v / 3);
		for (float f : {x, y, 0.f, x, y, 0.5f, 0.5f, 0.f, 0.f, 1.f})
			bsp.f32(f);
		bsp.i32(int32_t(0xFF102030));
	}
	bsp.end(10);
	for (int32_t i : {0, 1, 2, 0, 2, 3})
		bsp.i32(i);
	bsp.end(11);
	bsp.name("textures/base/fog");
	bsp.i32(0);
	bsp.i32(0);
	bsp.end(12);
	// A polygon, a 3 x 3 patch and a billboard; the fields past the lightmap index are not read but
	// for the patch size.
	const int32_t faces[3][8] = {{0, -1, 1, 0, 4, 0, 6, -1}, {0, -1, 2, 4, 9, 0, 0, -1}, {0, -1, 4, 0, 0, 0, 0, -1}};
	for (const auto& f : faces)
	{
		for (int32_t v : f)
			bsp.i32(v);
		for (int k = 0; k < 14; ++k)
			bsp.i32(0);
		bsp.i32(f[2] == 2 ? 3 : 0);
		bsp.i32(f[2] == 2 ? 3 : 0);
	}
	bsp.end(13);
	return {"level.bsp", bsp.file()};
}

FuzzSeed script()
{
	const char* text = "// every key\ntextures/base/wall\n{\n\tcull none\n\tsurfaceparm trans\n"
	                   "\tdeformvertexes wave 100 sin 0 4 0 1\n\tdeformvertexes bulge 2 3 1\n"
	                   "\tdeformvertexes autosprite\n\t{\n\t\tmap $lightmap\n\t\trgbgen identity\n\t}\n"
	                   "\t{\n\t\tanimmap 4 a.tga b.tga\n\t\tblendfunc gl_dst_color gl_zero\n"
	                   "\t\ttcmod scroll 0.5 -1.25e1\n\t\ttcmod rotate 90\n\t\ttcmod stretch sin 1 0.5 0 2\n"
	                   "\t\ttcmod scale 2 3\n\t\ttcgen environment\n\t\trgbgen wave triangle 0.5 0.5 0 1\n"
	                   "\t\tdepthfunc equal\n\t\tdepthwrite\n\t}\n\t{\n\t\tclampmap c.tga\n"
	                   "\t\talphafunc ge128\n\t\trgbgen vertex\n\t}\n}\n";
	return {"wall.shader", std::vector<uint8_t>(text, text + std::strlen(text))};
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds() { return {level(), script()}; }
