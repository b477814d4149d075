// Model file test helpers: files in memory, loading through one loader, and the two-joint skinned X model
// the X loader tests write in each of the format's forms.
#ifndef ZAZ_TESTS_MODEL_FILE_SUPPORT_H
#define ZAZ_TESTS_MODEL_FILE_SUPPORT_H

#include "CMemoryReadFile.h"
#include "IAnimatedMesh.h"
#include "IMeshLoader.h"
#include "fixtures/XFileWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
//! A read file over a copy of bytes, named name; the caller drops it.
inline io::IReadFile* memoryFile(const std::vector<uint8_t>& bytes, const char* name)
{
	c8* copy = new c8[bytes.size() + 1];
	if (!bytes.empty())
		std::memcpy(copy, bytes.data(), bytes.size());
	return new io::CMemoryReadFile(copy, static_cast<long>(bytes.size()), name, true);
}

inline std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

//! What loader makes of bytes named name (owned by the caller), or null.
inline scene::IAnimatedMesh* loadWith(scene::IMeshLoader& loader, const std::vector<uint8_t>& bytes, const char* name)
{
	io::IReadFile* file = memoryFile(bytes, name);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	return mesh;
}

inline void writeMatrix(fixtures::XFileWriter& x, const float m[16])
{
	for (int i = 0; i < 16; ++i)
		x.number(m[i]).sep(i < 15 ? "," : ";;\n");
}

//! Two joints: Root at the origin with the mesh, and Arm two units up Y under it. Vertices: 0 (1, 0, 0)
//! and 1 (0, 0, 0) follow Root, 2 (0, 3, 0) follows Arm, 3 (1, 2, 0) is weighted 0.2 to Root and 0.6 to
//! Arm (0.25 and 0.75 once normalised). Root moves from the origin at frame 0 to (4, 0, 0) at frame 10;
//! Arm stays two up and turns from none at frame 0 to a quarter turn about +Z at frame 10.
inline std::vector<uint8_t> writeTwoJointModel(fixtures::XFileWriter::Form form)
{
	const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	const float armRest[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1};
	const float armInverseBind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -2, 0, 1};
	fixtures::XFileWriter x(form);
	x.object("Frame", "Root").object("FrameTransformMatrix");
	writeMatrix(x, identity);
	x.end().object("Frame", "Arm").object("FrameTransformMatrix");
	writeMatrix(x, armRest);
	x.end().end();

	x.object("Mesh", "Body").integer(4).sep(";\n");
	const float positions[4][3] = {{1, 0, 0}, {0, 0, 0}, {0, 3, 0}, {1, 2, 0}};
	for (int v = 0; v < 4; ++v)
		x.number(positions[v][0]).sep(";").number(positions[v][1]).sep(";").number(positions[v][2]).sep(v < 3 ? ";,\n" : ";;\n");
	x.integer(2).sep(";\n").integer(3).sep(";").integer(0).sep(",").integer(1).sep(",").integer(2).sep(";,\n");
	x.integer(3).sep(";").integer(0).sep(",").integer(2).sep(",").integer(3).sep(";;\n");
	x.object("MeshNormals").integer(1).sep(";\n").number(0).sep(";").number(0).sep(";").number(1).sep(";;\n");
	x.integer(2).sep(";\n").integer(3).sep(";").integer(0).sep(",").integer(0).sep(",").integer(0).sep(";,\n");
	x.integer(3).sep(";").integer(0).sep(",").integer(0).sep(",").integer(0).sep(";;\n").end();
	x.object("MeshMaterialList").integer(1).sep(";\n").integer(2).sep(";\n").integer(0).sep(",").integer(0).sep(";;\n");
	x.object("Material").number(1).sep(";").number(1).sep(";").number(1).sep(";").number(1).sep(";;\n");
	x.number(0).sep(";\n").number(0).sep(";").number(0).sep(";").number(0).sep(";;\n");
	x.number(0).sep(";").number(0).sep(";").number(0).sep(";;\n").end().end();
	x.object("XSkinMeshHeader").integer(2).sep(";").integer(2).sep(";").integer(2).sep(";\n").end();
	x.object("SkinWeights").string("Root").sep("\n").integer(3).sep(";\n");
	x.integer(0).sep(",").integer(1).sep(",").integer(3).sep(";\n");
	x.number(1).sep(",").number(1).sep(",").number(0.2f).sep(";\n");
	writeMatrix(x, identity);
	x.end();
	x.object("SkinWeights").string("Arm").sep("\n").integer(2).sep(";\n").integer(2).sep(",").integer(3).sep(";\n");
	x.number(1).sep(",").number(0.6f).sep(";\n");
	writeMatrix(x, armInverseBind);
	x.end().end().end();

	const float s = 0.70710678f;
	x.object("AnimationSet", "Move").object("Animation").reference("Root").object("AnimationKey");
	x.integer(2).sep(";\n").integer(2).sep(";\n");
	x.integer(0).sep(";").integer(3).sep(";").number(0).sep(",").number(0).sep(",").number(0).sep(";;,\n");
	x.integer(10).sep(";").integer(3).sep(";").number(4).sep(",").number(0).sep(",").number(0).sep(";;;\n").end().end();
	x.object("Animation").reference("Arm").object("AnimationKey").integer(0).sep(";\n").integer(2).sep(";\n");
	x.integer(0).sep(";").integer(4).sep(";").number(1).sep(",").number(0).sep(",").number(0).sep(",").number(0).sep(";;,\n");
	x.integer(10).sep(";").integer(4).sep(";").number(s).sep(",").number(0).sep(",").number(0).sep(",").number(s).sep(";;;\n");
	x.end().object("AnimationKey").integer(2).sep(";\n").integer(2).sep(";\n");
	x.integer(0).sep(";").integer(3).sep(";").number(0).sep(",").number(2).sep(",").number(0).sep(";;,\n");
	x.integer(10).sep(";").integer(3).sep(";").number(0).sep(",").number(2).sep(",").number(0).sep(";;;\n");
	x.end().end().end();
	return x.bytes();
}
} // namespace test
} // namespace zaz

#endif
