// Seeds of the binary model fuzz target: a 3DS file with a textured material, an object of two faces,
// texture coordinates and a material group; a B3D file with a texture, a brush, a mesh and a weighted,
// keyed child node; a version 4 MS3D file with a triangle, a joint with keys and weight records; an Ogre
// mesh with a submesh on its own geometry of positions and texture coordinates.
#include "FuzzSeeds.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
using Bytes = std::vector<uint8_t>;

// Low byte first whatever the host: 0x1000 becomes 00 10.
Bytes u16s(std::initializer_list<uint16_t> values)
{
	Bytes out;
	for (uint16_t v : values)
	{
		out.push_back(static_cast<uint8_t>(v));
		out.push_back(static_cast<uint8_t>(v >> 8));
	}
	return out;
}

Bytes f32s(std::initializer_list<float> values)
{
	Bytes out;
	for (float v : values)
	{
		uint8_t b[4];
		std::memcpy(b, &v, 4); // the fuzz hosts are little-endian
		out.insert(out.end(), b, b + 4);
	}
	return out;
}

// The cast to unsigned makes the shift well defined for negative values: -1 becomes four FF bytes.
Bytes i32s(std::initializer_list<int32_t> values)
{
	Bytes out;
	for (int32_t v : values)
		for (int i = 0; i < 4; ++i)
			out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
	return out;
}

// The + 1 keeps the terminating zero, so "Red" takes four bytes.
Bytes text(const char* s) { return Bytes(s, s + std::strlen(s) + 1); }

//! A 3DS chunk: id, length counting the 6-byte header, then the parts.
Bytes chunk(uint16_t id, std::initializer_list<Bytes> parts)
{
	Bytes data;
	for (const Bytes& part : parts)
		data.insert(data.end(), part.begin(), part.end());
	// Nested chunks arrive as finished bytes, so their headers count too. A chunk around
	// u16s({50}) has 2 bytes of data and stores the length 8.
	const uint32_t length = static_cast<uint32_t>(data.size() + 6);
	Bytes out = u16s({id});
	for (int i = 0; i < 4; ++i)
		out.push_back(static_cast<uint8_t>(length >> (8 * i)));
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

Bytes threeDS()
{
	// The name "Red" has to match the one in the material group of the faces below.
	const Bytes material = chunk(0xAFFF, {chunk(0xA000, {text("Red")}), chunk(0xA020, {chunk(0x10, {f32s({1, .5f, 0})})}),
	                                      chunk(0xA050, {chunk(0x30, {u16s({50})})}),
	                                      chunk(0xA200, {chunk(0x30, {u16s({100})}), chunk(0xA300, {text("a.png")})})});
	// Two faces, each of three vertex indices and a flag word: 0 1 2 and 0 2 3. The inner chunk
	// then assigns two faces, 0 and 1, to "Red".
	const Bytes faces = chunk(0x4120, {u16s({2, 0, 1, 2, 0, 0, 2, 3, 0}), chunk(0x4130, {text("Red"), u16s({2, 0, 1})})});
	// Four vertices of three floats and four pairs of texture coordinates, so the highest face
	// index, 3, is still in range.
	const Bytes mesh = chunk(0x4100, {chunk(0x4110, {u16s({4}), f32s({1, 2, 3, 4, 5, 6, 7, 8, 10, 0, 0, 0})}), faces,
	                                  chunk(0x4140, {u16s({4}), f32s({0, 0, 1, 0, 1, 1, 0, 1})})});
	return chunk(0x4D4D, {chunk(0x0002, {u16s({3, 0})}),
	                      chunk(0x3D3D, {material, chunk(0x4000, {text("Box"), mesh})}), chunk(0xB000, {})});
}
//! A B3D chunk: a four-letter tag, the data's length, then the parts.
Bytes tagged(const char* tag, std::initializer_list<Bytes> parts)
{
	Bytes data;
	for (const Bytes& part : parts)
		data.insert(data.end(), part.begin(), part.end());
	Bytes out(tag, tag + 4);
	// Unlike chunk(), this length leaves out the 8 bytes of tag and length: the BONE part below
	// holds 4 + 4 bytes, stores 8 and takes 16 in all.
	const Bytes length = i32s({static_cast<int32_t>(data.size())});
	out.insert(out.end(), length.begin(), length.end());
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

Bytes b3d()
{
	const Bytes texs = tagged("TEXS", {text("maps\\wood.png"), i32s({1, 2}), f32s({0, 0, 2, 3, 0})});
	// The last 0 picks the texture by index, the only one in TEXS.
	const Bytes brus = tagged("BRUS", {i32s({1}), text("b"), f32s({1, 1, 1, .5f, .25f}), i32s({1, 0, 0})});
	// Eight floats a vertex, for position, normal and two texture coordinates, so the 24 floats
	// make three vertices.
	const Bytes vrts = tagged("VRTS", {i32s({1, 1, 2}), f32s({0, 0, 0, 0, 0, 1, .5f, .5f, 2, 0, 0, 0, 0, 1, 0, 0, 0, 3,
	                                                          0, 0, 0, 1, 0, 0})});
	const Bytes mesh = tagged("MESH", {i32s({0}), vrts, tagged("TRIS", {i32s({-1, 0, 1, 2})})});
	// The bone gives vertex 2, the last of the mesh, the weight 1. The key flags 7 = 1 + 2 + 4
	// announce position, scale and rotation, hence 3 + 3 + 4 floats, and key frame 3 lies within
	// the 10 frames of ANIM.
	const Bytes arm = tagged("NODE", {text("arm"), f32s({0, 2, 0, 1, 1, 1, 1, 0, 0, 0}),
	                                  tagged("BONE", {i32s({2}), f32s({1})}),
	                                  tagged("KEYS", {i32s({7, 3}), f32s({1, 2, 3, 1, 1, 1, 1, 0, 0, 0})}),
	                                  tagged("ANIM", {i32s({0, 10}), f32s({25})})});
	const Bytes root = tagged("NODE", {text("root"), f32s({1, 0, 0, 1, 1, 1, 1, 0, 0, 0}), mesh, arm});
	return tagged("BB3D", {i32s({1}), texs, brus, root});
}
// Pads with zeros up to the field's width and cuts longer text. Text that fills the field has no
// terminator, as with the 10 characters of the MS3D tag.
Bytes fixed(const char* s, size_t size)
{
	Bytes out(size, 0);
	std::memcpy(out.data(), s, std::min(size, std::strlen(s)));
	return out;
}

// The format has no chunk lengths: each count is followed directly by its records, so a part
// added, dropped or resized shifts the meaning of everything after it.
Bytes ms3d()
{
	Bytes out(fixed("MS3D000000", 10));
	auto add = [&out](const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); };
	add(i32s({4}));
	add(u16s({3}));
	// A vertex is 1 + 12 + 2 = 15 bytes. Squaring x gives (0,0), (1,1) and (2,4), which are not on
	// one line, so the triangle has an area.
	for (float x : {0.f, 1.f, 2.f})
	{
		add({0});
		add(f32s({x, x * x, 1}));
		add({0, 1});
	}
	add(u16s({1, 0, 0, 1, 2}));
	// Three normals, then all three s values, then all three t values: the corners get (0,0),
	// (1,0) and (0,1).
	add(f32s({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1}));
	add({1, 0});
	add(u16s({1}));
	add({0});
	add(fixed("g", 32));
	add(u16s({1, 0}));
	// 255 is -1 as a signed byte, meaning no material, which agrees with the material count of 0
	// that follows.
	add({255});
	add(u16s({0}));
	add(f32s({24, 0}));
	add(i32s({10}));
	add(u16s({1}));
	add({0});
	add(fixed("root", 32));
	add(fixed("", 32));
	add(f32s({0, 0, 0, 1, 2, 3}));
	add(u16s({1, 1}));
	// One rotation key and one translation key, as counted just before, each a time and three
	// floats.
	add(f32s({0.5f, 0.1f, 0.2f, 0.3f, 0.25f, 1, 1, 1}));
	add(i32s({1, 0, 0, 0, 0, 1}));
	// One six-byte record for each of the three vertices: three bone indices, where 255 is -1 for
	// unused, then three weights.
	for (int v = 0; v < 3; ++v)
		add({0, 255, 255, 50, 50, 0});
	add(i32s({1}));
	add(Bytes(12, 0));
	return out;
}
Bytes ogre()
{
	// Position takes three floats at offset 0 and the texture coordinates two floats at offset 12,
	// which gives the vertex size of 20 used below.
	const Bytes declaration = chunk(0x5100, {chunk(0x5110, {u16s({0, 2, 1, 0, 0})}), chunk(0x5110, {u16s({0, 1, 7, 12, 0})})});
	const Bytes data = chunk(0x5210, {f32s({1, 2, 3, 0, 0, 4, 5, 6, 1, 0, 7, 8, 10, 0, 1})});
	const Bytes geometry = chunk(0x5000, {i32s({3}), declaration, chunk(0x5200, {u16s({0, 20}), data})});
	// The material name ends with a newline, not a zero. The 0 after it says that the submesh has
	// its own geometry, and the later single 0 that the indices are 16-bit.
	const Bytes subMesh = chunk(0x4000, {Bytes{'R', '\n', 0}, i32s({3}), Bytes{0}, u16s({0, 1, 2}), geometry,
	                                     chunk(0x4010, {u16s({4})})});
	// The file header is an id and a line of text without a length, so chunk() cannot build it.
	Bytes out = u16s({0x1000});
	const char* version = "[MeshSerializer_v1.40]\n";
	out.insert(out.end(), version, version + std::strlen(version));
	const Bytes mesh = chunk(0x3000, {Bytes{0}, subMesh, chunk(0x9000, {f32s({0, 0, 0, 1, 1, 1, 1})})});
	out.insert(out.end(), mesh.begin(), mesh.end());
	return out;
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	const std::string material = "material Red\n{\n\ttechnique\n\t{\n\t\tpass\n\t\t{\n\t\t\tambient 1 0 0\n"
	                             "\t\t\tdiffuse 1 0.5 0 1\n\t\t\tscene_blend alpha_blend\n\t\t\tdepth_write off\n"
	                             "\t\t\ttexture_unit\n\t\t\t{\n\t\t\t\ttexture red.png\n\t\t\t}\n\t\t}\n\t}\n}\n";
	// The names only label the seeds. The target receives bare bytes and runs each seed through
	// all the loaders and as a material script.
	return {{"two-faces.3ds", threeDS()}, {"skinned.b3d", b3d()}, {"skinned.ms3d", ms3d()}, {"triangle.mesh", ogre()},
	        {"red.material", Bytes(material.begin(), material.end())}};
}
