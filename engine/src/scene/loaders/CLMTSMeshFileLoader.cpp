// zaz::scene::CLMTSMeshFileLoader: LMTS lightmapped levels.
#include "CLMTSMeshFileLoader.h"

#include "CByteCursor.h"
#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "osPrinter.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
// Reads a binary LMTS level into plain records and turns each subset of its triangles into one
// lightmapped buffer. readLevel takes the header, texture, subset and triangle sections in file
// order and checks the counts and ranges that buildSubset later relies on. createMesh then loads
// the textures into two lists, one for plain textures and one for lightmaps, and builds the mesh.
// Without a driver or file system the geometry is still made, but no textures are set.
const u32 HeaderMagic = 0x53544D4C;   // "LMTS"
// The low byte comes first in the file: 0x54, 0x45, 0x58, 0x54 spells TEXT.
const u32 TextureMagic = 0x54584554;  // "TEXT"
const u32 SubsetMagic = 0x53425553;   // "SUBS"
const u32 TriangleMagic = 0x53495254; // "TRIS"
const size_t FileNameBytes = 256;
const u16 LightMapFlag = 1;
//! Three vertices a triangle, and no more vertices in a buffer than 16-bit indices address.
const u32 MostTrianglesPerSubset = 65536 / 3;
const c8* const TexturePathParameter = "LMTS_TexturePath";

struct STextureRecord
{
	core::stringc FileName;
	bool IsLightMap = false;
	//! Its place among the records of its own kind.
	u32 KindIndex = 0;
};

struct SSubset
{
	u32 FirstTriangle = 0, TriangleCount = 0;
	u16 TextureId = 0, LightMapId = 0;
};

struct SLevelVertex
{
	core::vector3df Position;
	core::vector2df TexCoords, LightMapCoords;
};

struct SLevel
{
	std::vector<STextureRecord> Textures;
	u32 LightMapCount = 0, PlainTextureCount = 0;
	std::vector<SSubset> Subsets;
	std::vector<SLevelVertex> Vertices; // three a triangle
};

// Logs and returns false, so that a check in readLevel can report and leave in one statement.
bool fail(const c8* message)
{
	os::Printer::log(message, ELL_ERROR);
	return false;
}

// On false the level may be partly filled and must be thrown away, as createMesh does.
bool readLevel(CByteCursor& in, SLevel& level)
{
	if (in.readU32() != HeaderMagic)
		return fail("LMTS ERROR: wrong header magic id!");
	in.skip(8);
	const u16 textureCount = in.readU16();
	const u16 subsetCount = in.readU16();
	const u32 triangleCount = in.readU32();
	in.skip(4);
	if (in.readU32() != TextureMagic)
		return fail("LMTS ERROR: wrong texture magic id!");
	level.Textures.resize(textureCount);
	for (STextureRecord& record : level.Textures)
	{
		// The extra zero byte ends a name that fills its whole field.
		c8 name[FileNameBytes + 1] = {};
		in.readBytes(name, FileNameBytes);
		record.FileName = name;
		record.IsLightMap = in.readU16() & LightMapFlag;
		// Each kind counts from 0: records plain, lightmap, plain get places 0, 0, 1. The final
		// counts are the sizes of createMesh's two lists.
		record.KindIndex = record.IsLightMap ? level.LightMapCount++ : level.PlainTextureCount++;
	}
	if (in.readU32() != SubsetMagic)
		return fail("LMTS ERROR: wrong subset magic id!");
	level.Subsets.resize(subsetCount);
	for (SSubset& subset : level.Subsets)
	{
		subset.FirstTriangle = in.readU32();
		subset.TriangleCount = in.readU32();
		subset.TextureId = in.readU16();
		subset.LightMapId = in.readU16();
	}
	if (in.readU32() != TriangleMagic)
		return fail("LMTS ERROR: wrong triangle magic id!");
	const size_t vertexBytes = 28;
	// A vertex is seven 4-byte floats. The product is taken in 64 bits because 60,000,000
	// triangles already need 5,040,000,000 bytes, more than 32 bits hold. Checking before the
	// resize keeps a false count from reserving huge memory; the earlier record counts are only 16
	// bits wide, so one check for running out here covers them too.
	if (in.ranOut() || u64(triangleCount) * 3 * vertexBytes > in.left())
		return fail("LMTS ERROR: the file ends before its counts say");
	level.Vertices.resize(size_t(triangleCount) * 3);
	for (SLevelVertex& v : level.Vertices)
	{
		v.Position = in.readVector3();
		v.TexCoords = in.readVector2();
		v.LightMapCoords = in.readVector2();
	}
	// buildSubset indexes the vertices without checks of its own, so each range is tested here;
	// the 64-bit sum cannot wrap round to a small number.
	for (const SSubset& subset : level.Subsets)
		if (u64(subset.FirstTriangle) + subset.TriangleCount > triangleCount ||
		    subset.TriangleCount > MostTrianglesPerSubset)
			return fail("LMTS ERROR: a subset names more triangles than the file or a buffer can hold");
	return true;
}

//! The face normal (P2 - P0) x (P1 - P0) of the corners.
core::vector3df faceNormal(const SLevelVertex* corners)
{
	core::vector3df n =
	    (corners[2].Position - corners[0].Position).crossProduct(corners[1].Position - corners[0].Position);
	const f32 lengthSquared = n.getLengthSQ();
	// A triangle with no area keeps a zero normal.
	if (lengthSquared != 0.f)
		n *= 1.f / std::sqrt(lengthSquared);
	return n;
}

void buildSubset(const SLevel& level, const SSubset& subset, CMeshBuffer<video::S3DVertex2TCoords>& buffer)
{
	// Triangles share no vertices, since each carries its own flat normal. Triangle t of the
	// subset therefore uses indices 3t, 3t + 1 and 3t + 2.
	for (u32 t = 0; t < subset.TriangleCount; ++t)
	{
		const SLevelVertex* corners = &level.Vertices[size_t(subset.FirstTriangle + t) * 3];
		const core::vector3df normal = faceNormal(corners);
		const u16 base = u16(buffer.Vertices.size());
		for (u32 c = 0; c < 3; ++c)
		{
			video::S3DVertex2TCoords v(
			    video::S3DVertex(corners[c].Position, normal, video::SColor(0xffffffff), corners[c].TexCoords));
			v.TCoords2 = corners[c].LightMapCoords;
			buffer.Vertices.push_back(v);
		}
		buffer.Indices.push_back(base);
		buffer.Indices.push_back(u16(base + 1));
		buffer.Indices.push_back(u16(base + 2));
	}
	buffer.recalculateBoundingBox();
}
} // namespace

CLMTSMeshFileLoader::CLMTSMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                         io::IAttributes* parameters)
    : FileSystem(fileSystem), Driver(driver), Parameters(parameters)
{
	// The destructor drops these two references. None is taken on Parameters, which must stay
	// alive while files are loaded.
	if (FileSystem)
		FileSystem->grab();
	if (Driver)
		Driver->grab();
}

CLMTSMeshFileLoader::~CLMTSMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
	if (Driver)
		Driver->drop();
}

bool CLMTSMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".lmts");
}

IAnimatedMesh* CLMTSMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::string bytes;
	if (!CByteCursor::readWholeFile(file, bytes))
		return nullptr;
	CByteCursor in(std::move(bytes));
	SLevel level;
	if (!readLevel(in, level))
		return nullptr;

	// Each record's texture, in the list of its kind.
	std::vector<video::ITexture*> textures(level.PlainTextureCount), lightMaps(level.LightMapCount);
	if (Driver && FileSystem)
	{
		// The path is joined to the name with no separator, so a folder given here must end in
		// one.
		const core::stringc root = Parameters ? Parameters->getAttributeAsString(TexturePathParameter) : "";
		for (const STextureRecord& record : level.Textures)
		{
			const core::stringc name = root + record.FileName;
			video::ITexture* texture = nullptr;
			// A missing file costs only a warning and a null entry; the level still loads.
			if (FileSystem->existFile(name))
				texture = Driver->getTexture(name);
			else
				os::Printer::log((core::stringc("LMTS WARNING: Texture does not exist: ") + name).c_str(), ELL_WARNING);
			(record.IsLightMap ? lightMaps : textures)[record.KindIndex] = texture;
		}
	}
	// A record of the other kind may give a place past the end of the list: the layer stays empty.
	auto recordTexture = [&](u16 id, const std::vector<video::ITexture*>& list) -> video::ITexture* {
		// The id counts records of both kinds, and the record's place then picks from the list.
		// With records plain, lightmap, plain, texture id 2 has place 1 and gives the second plain
		// texture.
		if (id >= level.Textures.size() || level.Textures[id].KindIndex >= list.size())
			return nullptr;
		return list[level.Textures[id].KindIndex];
	};

	// The mesh is created only after the whole file was accepted, so the early returns have
	// nothing to release.
	SMesh* mesh = new SMesh();
	for (const SSubset& subset : level.Subsets)
	{
		auto* buffer = new CMeshBuffer<video::S3DVertex2TCoords>();
		video::SMaterial& material = buffer->Material;
		material.setMaterialType(video::EMT_LIGHTMAP);
		material.setFlag(video::EMF_WIREFRAME, false);
		material.setFlag(video::EMF_LIGHTING, false);
		buildSubset(level, subset, *buffer);
		if (Driver && FileSystem)
		{
			material.setTexture(0, recordTexture(subset.TextureId, textures));
			material.setTexture(1, recordTexture(subset.LightMapId, lightMaps));
			// A subset left without a lightmap is drawn as a plain solid surface.
			if (!material.getTexture(1))
				material.setMaterialType(video::EMT_SOLID);
		}
		mesh->addMeshBuffer(buffer);
		buffer->drop();
	}
	mesh->recalculateBoundingBox();
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, EAMT_LMTS);
	// The animated mesh holds its own reference, so the one from new is given up and the caller's
	// result owns the mesh.
	mesh->drop();
	return animated;
}
} // namespace scene
} // namespace zaz
