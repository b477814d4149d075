// Seeds of the mesh file fuzz target: a mesh XML document with a material and a triangle, and an OBJ
// file with texture coordinates, normals, a group and a quad, a text STL facet, a
// CSM level, an LMTS level, a DMF map, an OCT level, a MY3D scene, a text X mesh, and an MD2 and an MD3
// model of one triangle.
#include "FuzzSeeds.h"
#include "fixtures/MD2FileWriter.h"
#include "fixtures/MD3FileWriter.h"

#include <cstring>

namespace
{
FuzzSeed text(const char* name, const std::string& body)
{
	return {name, std::vector<uint8_t>(body.begin(), body.end())};
}
//! A version 4 level: no groups, one 1 x 1 light map, one mesh of one surface with a triangle, no
//! entities, a camera.
FuzzSeed csmLevel()
{
	std::vector<uint8_t> bytes;
	auto i32 = [&](int32_t v) {
		for (int b = 0; b < 4; ++b)
			bytes.push_back(uint8_t(uint32_t(v) >> (8 * b)));
	};
	for (int32_t v : {4, 0, 1, 1, 1, -1, 1, 0, 0})
		i32(v);
	bytes.push_back(0); // mesh properties
	for (int v = 0; v < 6; ++v)
		i32(0); // colour, position
	for (int32_t v : {1, 0})
		i32(v); // one surface: flags
	bytes.push_back('t');
	bytes.push_back(0);
	for (int32_t v : {1, 0, 0, 0, 0, 0, 3, 1, 0})
		i32(v); // light map, texture offset, scale, rotation, counts
	for (int v = 0; v < 3; ++v)
		for (int f = 0; f < 15; ++f)
			i32(f == 0 && v == 1 ? 0x3f800000 : (f == 1 && v == 2 ? 0x3f800000 : 0));
	for (int32_t v : {0, 1, 2, 0})
		i32(v); // the triangle, no entities
	for (int v = 0; v < 5; ++v)
		i32(0); // camera
	return {"level.csm", bytes};
}
//! An LMTS level: a texture and a light map record, one subset of one triangle.
FuzzSeed lmtsLevel()
{
	std::string bytes("LMTS", 4);
	bytes += std::string(8, '\0') + std::string("\2\0\1\0\1\0\0\0", 8) + std::string(4, '\0') + "TEXT";
	for (const char* name : {"t.png", "l.png"})
		bytes += std::string(name) + std::string(256 - std::strlen(name), '\0') + std::string(name[0] == 'l' ? "\1\0" : "\0\0", 2);
	bytes += "SUBS" + std::string("\0\0\0\0\1\0\0\0\0\0\1\0", 12) + "TRIS" + std::string(84, '\0');
	return text("level.lmts", bytes);
}
//! An OCT level: a textured triangle, no light maps, one light.
FuzzSeed octLevel()
{
	std::vector<uint8_t> bytes;
	auto u32le = [&](uint32_t v) {
		for (int b = 0; b < 4; ++b)
			bytes.push_back(uint8_t(v >> (8 * b)));
	};
	for (uint32_t v : {3u, 1u, 1u, 0u, 1u})
		u32le(v);
	for (int v = 0; v < 3; ++v)
		for (int f = 0; f < 7; ++f)
			u32le(f == 4 + v % 2 && v > 0 ? 0x3f800000u : 0u);
	for (uint32_t v : {0u, 3u, 0u, 0xffffffffu, 0u, 0u, 0u, 0u})
		u32le(v);
	u32le(0);
	const std::string name = "t.png";
	bytes.insert(bytes.end(), name.begin(), name.end());
	bytes.resize(bytes.size() + 64 - name.size(), 0);
	for (int v = 0; v < 7; ++v)
		u32le(v == 6 ? 2 : 0x3f800000u);
	return {"level.oct", bytes};
}
//! A MY3D scene: no materials, one mesh of one triangle with one texture channel.
FuzzSeed my3dScene()
{
	std::vector<uint8_t> bytes;
	auto le = [&](uint32_t v, int size) {
		for (int b = 0; b < size; ++b)
			bytes.push_back(uint8_t(v >> (8 * b)));
	};
	le(0x4D593344, 4);
	le(3, 2);
	le(0x1000, 2);
	bytes.resize(bytes.size() + 32, 0);
	le(0, 4);
	le(1, 4);
	for (uint32_t id : {0x2000u, 0x3000u, 0x3100u})
		le(id, 2);
	bytes.resize(bytes.size() + 256, 0);
	le(0, 4);
	le(1, 4); // one texture channel
	le(0x3101, 2);
	le(3, 4);
	for (int v = 0; v < 3; ++v)
		for (int f = 0; f < 10; ++f)
			le(f == v ? 0x3f800000u : 0u, 4);
	le(0x3102, 2);
	le(1, 4);
	for (uint32_t c : {0u, 1u, 2u})
		le(c, 4);
	le(0x3103, 2);
	le(1, 4);
	le(0x3f000000, 4);
	le(0x3f000000, 4);
	le(0x3104, 2);
	le(1, 4);
	for (int c = 0; c < 3; ++c)
		le(0, 4);
	le(0xFFFF, 2);
	return {"scene.my3d", bytes};
}

FuzzSeed md2Triangle()
{
	fixtures::MD2Model model;
	model.texcoords = {{0, 0}, {63, 0}, {0, 63}};
	model.triangles = {{{0, 1, 2}, {0, 1, 2}}};
	fixtures::MD2Model::Frame frame;
	frame.name = "stand01";
	frame.vertices = {{0, 0, 0, 0}, {10, 0, 0, 1}, {0, 10, 0, 2}};
	model.frames = {frame, frame};
	return {"triangle.md2", fixtures::writeMD2(model)};
}

FuzzSeed md3Triangle()
{
	fixtures::MD3Model model;
	model.name = "triangle";
	model.tagsPerFrame = 1;
	model.tags = {{"tag_head", {{1, 2, 3}}, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}}};
	fixtures::MD3Model::Surface surface;
	surface.name = "s";
	surface.shaders = {"skin.png"};
	surface.triangles = {{{0, 1, 2}}};
	surface.texcoords = {{{0, 0}}, {{1, 0}}, {{0, 1}}};
	surface.vertices = {{{{0, 0, 0}}, {{0, 0}}}, {{{64, 0, 0}}, {{0, 0}}}, {{{0, 64, 0}}, {{0, 0}}}};
	model.surfaces = {surface};
	return {"triangle.md3", fixtures::writeMD3(model)};
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
	    text("triangle.xml", "<?xml version=\"1.0\"?>\n<mesh><buffer>"
	                         "<material><color name=\"Diffuse\" value=\"ff102030\"/></material>"
	                         "<vertices type=\"standard\" vertexCount=\"3\">\n"
	                         "1 2 3 0 0 1 ff102030 0 0\n4 5 6 0 0 1 FF405060 1 0\n7 8 9 0 0 1 ff708090 0 1\n"
	                         "</vertices><indices indexCount=\"3\">0 1 2</indices></buffer></mesh>\n"),
	    text("quad.obj", "# a quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
	                     "vn 0 0 1\ng front\nusemtl none\nf 1/1/1 2/2/1 3/3/1 4/4/1\nf -4 -3 -2\n"),
	    text("facet.stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1.5e1 0\n"
	                      "endloop\nendfacet\nendsolid s\n"),
	    csmLevel(),
	    lmtsLevel(),
	    octLevel(),
	    my3dScene(),
	    text("triangle.x", "xof 0303txt 0032\nMesh m {\n3;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n"
	                       "1;\n3;0,1,2;;\nMeshNormals {\n1;\n0.0;0.0;1.0;;\n1;\n3;0,0,0;;\n}\n}\n"),
	    md2Triangle(),
	    md3Triangle(),
	    text("map.dmf", "DeleD Map File\r\nversion 1.1\r\nm;FF102030;20\r\n1\r\nm;x;x;0;x;1,FF00FF00,4;x;x;0,lm.png\r\n"
	                    "1\r\no;x;1\r\n3\r\n0;0;0\r\n1;0;0\r\n0;1;0\r\n1\r\n3;0;0;1;2;0;0;1;0;0;1;0;0;1;0;0;1\r\n0\r\n"),
	};
}
