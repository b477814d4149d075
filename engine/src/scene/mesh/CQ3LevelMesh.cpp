// zaz::scene::CQ3LevelMesh: the level file's header and lumps, the load sequence and the mesh slots.
#include "CQ3LevelMesh.h"

#include "../../io/fixedNameField.h"
#include "../../io/littleEndian.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "osPrinter.h"

#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
// Read as a little-endian number, the bytes I, B, S, P give this value: 0x49 is first in the file
// and so the lowest byte.
const s32 BSPMagic = 0x50534249; // "IBSP"
const s32 BSPVersion = 46;
const u32 LumpCount = 17;

// Positions in the lump directory, fixed by the file format. Entry 10, for example, has its offset
// at header byte 88 and its length at byte 92.
enum E_LUMP
{
	EL_ENTITIES = 0,
	EL_TEXTURES = 1,
	EL_VERTICES = 10,
	EL_MESH_VERTICES = 11,
	EL_EFFECTS = 12,
	EL_FACES = 13,
	EL_LIGHTMAPS = 14
};

const u32 TextureRecordSize = 72;
const u32 VertexRecordSize = 44;
const u32 MeshVertRecordSize = 4;
const u32 EffectRecordSize = 72;
const u32 FaceRecordSize = 104;
const u32 LightmapRecordSize = 128 * 128 * 3;
const u32 NameFieldSize = 64;

//! A name field of a record: up to its first zero byte, and never past its 64 bytes.
core::stringc nameField(const u8* bytes) { return io::fixedNameField(bytes, NameFieldSize); }

// The 44 bytes hold the position at 0, texture coordinates at 12, lightmap coordinates at 20, the
// normal at 28 and four colour bytes at 40. The values stay in the file's axes; y and z are
// exchanged only when a mesh vertex is made.
CQ3LevelMesh::tBSPVertex readVertex(const u8* p)
{
	CQ3LevelMesh::tBSPVertex v;
	for (u32 i = 0; i < 3; ++i)
	{
		v.position[i] = io::readF32LE(p + 4 * i);
		v.normal[i] = io::readF32LE(p + 28 + 4 * i);
	}
	for (u32 i = 0; i < 2; ++i)
	{
		v.textureCoord[i] = io::readF32LE(p + 12 + 4 * i);
		v.lightmapCoord[i] = io::readF32LE(p + 20 + 4 * i);
	}
	for (u32 i = 0; i < 4; ++i)
		v.color[i] = p[40 + i];
	return v;
}

// Bytes 4 to 7 and 32 to 95 of the record are skipped. Nothing is range-checked here:
// correctFaceIndices, faceIsWhole and patchVertexCount do that before the builders use a field as
// an index.
CQ3LevelMesh::tBSPFace readFace(const u8* p)
{
	CQ3LevelMesh::tBSPFace f;
	f.textureIndex = io::readS32LE(p);
	f.type = io::readS32LE(p + 8);
	f.firstVertex = io::readS32LE(p + 12);
	f.vertexCount = io::readS32LE(p + 16);
	f.firstMeshVert = io::readS32LE(p + 20);
	f.meshVertCount = io::readS32LE(p + 24);
	f.lightmapIndex = io::readS32LE(p + 28);
	f.patchSize[0] = io::readS32LE(p + 96);
	f.patchSize[1] = io::readS32LE(p + 100);
	return f;
}

void logRefusal(const c8* reason, io::IReadFile* file)
{
	os::Printer::log(reason, file->getFileName(), ELL_ERROR);
}
} // namespace

CQ3LevelMesh::CQ3LevelMesh(io::IFileSystem* fileSystem, ISceneManager* manager)
    : FileSystem(fileSystem), SceneManager(manager)
{
	if (FileSystem)
		FileSystem->grab();
	if (SceneManager)
		Driver = SceneManager->getVideoDriver();
	if (Driver)
		Driver->grab();
	InitShader();
}

// The level's data goes first, while the driver and the file system are still held; their drops
// match the grabs of the constructor.
CQ3LevelMesh::~CQ3LevelMesh()
{
	release();
	ReleaseShader();
	ReleaseEntity();
	if (Driver)
		Driver->drop();
	if (FileSystem)
		FileSystem->drop();
}

// Leaves shaders and entities alone: the destructor frees both, and readLumps replaces the
// entities. Calling it on an object that holds no level does nothing harmful, since releaseMesh
// skips null slots.
void CQ3LevelMesh::release()
{
	for (s32 i = 0; i < 3; ++i)
		releaseMesh(i);
	GeometrySlots.clear();
	Tex.clear();
	Lightmap.clear();
	TextureNames.clear();
	LightmapBytes.clear();
	LightmapCount = 0;
	Vertices.clear();
	Faces.clear();
	MeshVerts.clear();
}

IMesh* CQ3LevelMesh::getMesh(s32 frame, s32, s32, s32)
{
	return frame >= 0 && frame < 3 ? Mesh[frame] : nullptr;
}

void CQ3LevelMesh::releaseMesh(s32 index)
{
	if (index < 0 || index >= 3 || !Mesh[index])
		return;
	Mesh[index]->drop();
	Mesh[index] = nullptr;
}

// Only mesh 0 is asked. The fallback is static because the result is a reference and must outlive
// the call.
const core::aabbox3df& CQ3LevelMesh::getBoundingBox() const
{
	static const core::aabbox3df zeroBox(0, 0, 0, 0, 0, 0);
	return Mesh[0] ? Mesh[0]->getBoundingBox() : zeroBox;
}

void CQ3LevelMesh::setBoundingBox(const core::aabbox3df& box)
{
	if (Mesh[0])
		Mesh[0]->setBoundingBox(box);
}

// The order of the steps matters: readLumps fills the record arrays, loadTextures2 turns names
// into Tex and Lightmap, constructMesh2 needs both to choose materials and buffers, cleanMeshes
// drops the buffers that stayed empty, and the boxes are computed over what is left.
bool CQ3LevelMesh::loadFile(io::IReadFile* file)
{
	if (!file)
		return false;
	// A second level replaces the first: nothing of the earlier one is kept or leaked.
	release();
	LevelName = file->getFileName();
	if (!readLumps(file))
	{
		release();
		return false;
	}
	for (SMesh*& mesh : Mesh)
		mesh = new SMesh();
	loadTextures2();
	constructMesh2();
	cleanMeshes();
	calcBoundingBoxes();
	return true;
}

// All lumps are read into local buffers before the first record is stored, so a refused file adds
// nothing to the member arrays.
bool CQ3LevelMesh::readLumps(io::IReadFile* file)
{
	u8 header[8 + 8 * LumpCount];
	if (!file->seek(0) || file->read(header, 8) != 8 || io::readS32LE(header) != BSPMagic ||
	    io::readS32LE(header + 4) != BSPVersion)
	{
		logRefusal("Could not load .bsp file, unknown header.", file);
		return false;
	}
	if (file->read(header + 8, 8 * LumpCount) != s32(8 * LumpCount))
	{
		logRefusal("Could not load .bsp file, its lump directory is cut short.", file);
		return false;
	}
	const long fileSize = file->getSize();
	SLump lumps[LumpCount];
	for (u32 i = 0; i < LumpCount; ++i)
	{
		lumps[i] = {io::readS32LE(header + 8 + 8 * i), io::readS32LE(header + 12 + 8 * i)};
		// A lump may end exactly at the end of the file: in a file of 1000 bytes, offset 900 with
		// length 100 passes and length 101 is refused.
		if (lumps[i].offset < 0 || lumps[i].length < 0 || long(lumps[i].offset) + lumps[i].length > fileSize)
		{
			logRefusal("Could not load .bsp file, a lump lies outside the file.", file);
			return false;
		}
	}
	// Each lump read whole; only whole records of it are used.
	auto readLump = [&](E_LUMP index, std::vector<u8>& bytes) {
		bytes.resize(u32(lumps[index].length));
		// An empty lump counts as read, without asking the file for zero bytes.
		return file->seek(lumps[index].offset) &&
		       (bytes.empty() || file->read(bytes.data(), u32(bytes.size())) == s32(bytes.size()));
	};
	std::vector<u8> textures, lightmaps, vertices, faces, entities, meshVerts, effects;
	if (!readLump(EL_TEXTURES, textures) || !readLump(EL_LIGHTMAPS, lightmaps) || !readLump(EL_VERTICES, vertices) ||
	    !readLump(EL_FACES, faces) || !readLump(EL_ENTITIES, entities) || !readLump(EL_MESH_VERTICES, meshVerts) ||
	    !readLump(EL_EFFECTS, effects))
	{
		logRefusal("Could not load .bsp file, it ends early.", file);
		return false;
	}

	for (u32 i = 0; i < textures.size() / TextureRecordSize; ++i)
	{
		TextureNames.push_back(nameField(&textures[i * TextureRecordSize]));
		os::Printer::log("Loaded texture", TextureNames.getLast().c_str(), ELL_INFORMATION);
	}
	// A partial record at the end is cut off: 100000 bytes hold two records of 49152, so 98304
	// bytes are kept.
	LightmapCount = u32(lightmaps.size() / LightmapRecordSize);
	lightmaps.resize(LightmapCount * LightmapRecordSize);
	LightmapBytes.swap(lightmaps);
	for (u32 i = 0; i < vertices.size() / VertexRecordSize; ++i)
		Vertices.push_back(readVertex(&vertices[i * VertexRecordSize]));
	for (u32 i = 0; i < faces.size() / FaceRecordSize; ++i)
		Faces.push_back(readFace(&faces[i * FaceRecordSize]));
	for (u32 i = 0; i < meshVerts.size() / MeshVertRecordSize; ++i)
		MeshVerts.push_back(io::readS32LE(&meshVerts[i * MeshVertRecordSize]));

	// release() keeps the entities, so those of an earlier level have to go here before the new
	// ones are parsed.
	ReleaseEntity();
	core::array<quake3::SVarGroupList*> blocks;
	quake3::parseScript(reinterpret_cast<const c8*>(entities.data()), u32(entities.size()), blocks);
	for (u32 i = 0; i < blocks.size(); ++i)
	{
		scriptcallback_entity(blocks[i]);
		// Gives up the reference that parseScript handed over, once the callback has seen the
		// block.
		blocks[i]->drop();
	}

	for (u32 i = 0; i < effects.size() / EffectRecordSize; ++i)
		getShader(nameField(&effects[i * EffectRecordSize]).c_str(), true);
	return true;
}
} // namespace scene
} // namespace zaz
