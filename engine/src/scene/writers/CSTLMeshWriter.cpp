// zaz::scene::CSTLMeshWriter: STL in its ASCII and binary forms.
#include "CSTLMeshWriter.h"

#include "../../io/CCheckedWriteFile.h"
#include "IMesh.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "meshBufferReading.h"
#include "osPrinter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace zaz
{
namespace scene
{
namespace
{
const u32 BinaryHeaderSize = 80;
const c8 BinaryHeaderStart[] = "binary ";
const u32 BinaryTriangleSize = 50;

struct STriangle
{
	core::vector3df A, B, C;
};

//! The right-hand normal of the corners as written, scaled to length 1 unless it has none.
core::vector3df facetNormal(const STriangle& t)
{
	// Intended: wrong result: (C - A) x (B - A) pointed into every mesh whose fronts wind counter-clockwise, as the engine's and STL's do.
	core::vector3df n = (t.B - t.A).crossProduct(t.C - t.A);
	const f32 lengthSquared = n.X * n.X + n.Y * n.Y + n.Z * n.Z;
	if (lengthSquared != 0.f)
		n *= 1.f / std::sqrt(lengthSquared);
	return n;
}

//! Calls visit with every whole triangle of the mesh, buffer after buffer, and endOfBuffer after the
//! triangles of each buffer.
template <class F, class G>
void forEachTriangle(IMesh* mesh, F&& visit, G&& endOfBuffer)
{
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		const u32 triangles = buffer->getIndexCount() / 3;
		for (u32 t = 0; t < triangles; ++t)
			if (triangleIsWhole(*buffer, t))
				visit(STriangle{readVertex(*buffer, readIndex(*buffer, 3 * t)).Pos,
				                readVertex(*buffer, readIndex(*buffer, 3 * t + 1)).Pos,
				                readVertex(*buffer, readIndex(*buffer, 3 * t + 2)).Pos});
		endOfBuffer();
	}
}

void appendVectorLine(std::string& text, const core::vector3df& v)
{
	c8 line[3 * 64];
	std::snprintf(line, sizeof(line), "%0.6f %0.6f %0.6f\n", v.X, v.Y, v.Z);
	text += line;
}

void putFloat(u8* p, f32 value)
{
	u32 bits;
	std::memcpy(&bits, &value, sizeof(bits));
	for (int i = 0; i < 4; ++i)
		p[i] = static_cast<u8>(bits >> (8 * i));
}

void putVector(u8* p, const core::vector3df& v)
{
	putFloat(p, v.X);
	putFloat(p + 4, v.Y);
	putFloat(p + 8, v.Z);
}
} // namespace

CSTLMeshWriter::CSTLMeshWriter(ISceneManager* sceneManager) : SceneManager(sceneManager)
{
	if (SceneManager)
		SceneManager->grab();
}

CSTLMeshWriter::~CSTLMeshWriter()
{
	if (SceneManager)
		SceneManager->drop();
}

bool CSTLMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags)
{
	// The caller gives a mesh; only the file is checked.
	if (!file)
		return false;
	os::Printer::log("Writing mesh", file->getFileName(), ELL_INFORMATION);
	io::CCheckedWriteFile* checked = new io::CCheckedWriteFile(file);
	if (flags & EMWF_STL_BINARY)
		writeMeshBinary(checked, mesh, solidName(mesh));
	else
		writeMeshASCII(checked, mesh, solidName(mesh));
	// Intended: failure told as success: a write the file refused (a full disk) is reported as a failure, not as a written mesh.
	const bool complete = checked->flush();
	checked->drop();
	if (!complete)
		os::Printer::log("Could not write file", file->getFileName(), ELL_ERROR);
	return complete;
}

core::stringc CSTLMeshWriter::solidName(IMesh* mesh) const
{
	IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
	const c8* name = cache ? cache->getMeshFilename(mesh) : nullptr;
	return core::stringc(name ? name : "");
}

void CSTLMeshWriter::writeMeshASCII(io::IWriteFile* file, IMesh* mesh, const core::stringc& name)
{
	std::string text = std::string("solid ") + name.c_str() + "\n\n";
	forEachTriangle(
	    mesh,
	    [&](const STriangle& triangle) {
		    text += "facet normal ";
		    appendVectorLine(text, facetNormal(triangle));
		    text += "  outer loop\n";
		    for (const core::vector3df* corner : {&triangle.A, &triangle.B, &triangle.C})
		    {
			    text += "    vertex ";
			    appendVectorLine(text, *corner);
		    }
		    text += "  endloop\nendfacet\n";
		    // Written a piece at a time, so that a large mesh needs no copy of its whole text.
		    if (text.size() > 65536)
		    {
			    file->write(text.data(), static_cast<u32>(text.size()));
			    text.clear();
		    }
	    },
	    [&] { text += "\n"; });
	text += std::string("endsolid ") + name.c_str();
	file->write(text.data(), static_cast<u32>(text.size()));
}

void CSTLMeshWriter::writeMeshBinary(io::IWriteFile* file, IMesh* mesh, const core::stringc& name)
{
	u32 count = 0;
	forEachTriangle(mesh, [&](const STriangle&) { ++count; }, [] {});
	u8 header[BinaryHeaderSize + 4] = {};
	const u32 startLength = sizeof(BinaryHeaderStart) - 1;
	std::memcpy(header, BinaryHeaderStart, startLength);
	std::memcpy(header + startLength, name.c_str(), core::min_(name.size(), BinaryHeaderSize - startLength));
	for (int i = 0; i < 4; ++i)
		header[BinaryHeaderSize + i] = static_cast<u8>(count >> (8 * i));
	file->write(header, sizeof(header));

	forEachTriangle(
	    mesh,
	    [&](const STriangle& triangle) {
		    u8 record[BinaryTriangleSize] = {};
		    putVector(record, facetNormal(triangle));
		    putVector(record + 12, triangle.A);
		    putVector(record + 24, triangle.B);
		    putVector(record + 36, triangle.C);
		    file->write(record, sizeof(record));
	    },
	    [] {});
}
} // namespace scene
} // namespace zaz
