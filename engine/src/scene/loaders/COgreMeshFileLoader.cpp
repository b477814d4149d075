// zaz::scene::COgreMeshFileLoader: the mesh file's chunks, its records and the buffers they make.
#include "COgreMeshFileLoader.h"

#include "CMeshBuffer.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "binaryCursor.h"
#include "osPrinter.h"

#include <cstring>
#include <memory>

namespace zaz
{
namespace scene
{
//! Values in the byte order the file was written in: the cursor's little-endian values, swapped when
//! the file came from a machine of the other order.
class SOgreReader
{
public:
	SOgreReader(const SBinaryCursor& cursor, bool swap) : Cursor(cursor), Swap(swap) {}

	u16 u16v()
	{
		const u16 v = Cursor.u16le();
		return Swap ? static_cast<u16>(v >> 8 | v << 8) : v;
	}
	u32 u32v()
	{
		const u32 v = Cursor.u32le();
		return Swap ? (v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24) : v;
	}
	f32 f32v()
	{
		const u32 bits = u32v();
		f32 value;
		std::memcpy(&value, &bits, sizeof(value));
		return value;
	}
	bool boolean() { return Cursor.u8le() != 0; }
	core::vector3df vector()
	{
		const f32 x = f32v(), y = f32v();
		return core::vector3df(x, y, f32v());
	}
	//! Bytes up to a line break, which is passed.
	core::stringc line() { return Cursor.line(); }
	//! The next chunk: its id and a reader over its body, cut at this one's end. False at the end, and
	//! for a length shorter than the chunk's own header.
	bool nextChunk(u16& id, SOgreReader& body)
	{
		if (Cursor.left() < 6)
			return false;
		id = u16v();
		const u32 length = u32v();
		if (length < 6)
			return false;
		body = SOgreReader(Cursor.take(length - 6), Swap);
		return true;
	}
	u32 left() const { return Cursor.left(); }

private:
	SBinaryCursor Cursor;
	bool Swap;
};

namespace
{
enum EOgreChunk : u16
{
	MESH = 0x3000,
	SUBMESH = 0x4000,
	SUBMESH_OPERATION = 0x4010,
	SUBMESH_BONE_ASSIGNMENT = 0x4100,
	SUBMESH_TEXTURE_ALIAS = 0x4200,
	GEOMETRY = 0x5000,
	VERTEX_DECLARATION = 0x5100,
	VERTEX_ELEMENT = 0x5110,
	VERTEX_BUFFER = 0x5200,
	VERTEX_BUFFER_DATA = 0x5210,
	SKELETON_LINK = 0x6000,
	BONE_ASSIGNMENT = 0x7000,
	LEVEL_OF_DETAIL = 0x8000,
	BOUNDS = 0x9000,
	SUBMESH_NAME_TABLE = 0xA000,
	EDGE_LISTS = 0xB000,
};

enum EVertexSemantic : u16
{
	POSITION = 1,
	NORMAL = 4,
	TEXTURE_COORDINATES = 7,
};

//! A buffer's vertices are named by 16-bit indices.
const u32 MaxBufferVertices = 65536;

bool isSkippedMeshChunk(u16 id)
{
	return id == SKELETON_LINK || id == BONE_ASSIGNMENT || id == LEVEL_OF_DETAIL || id == SUBMESH_NAME_TABLE ||
	       id == EDGE_LISTS;
}

//! The file's right-handed vector in the left-handed frame of the model loaders.
// Intended: wrong result: Ogre meshes are right-handed: taken as stored and then turned by the scene manager, they came out mirrored.
core::vector3df mirrored(const f32* v) { return core::vector3df(-v[0], v[1], v[2]); }

template <class TVertex>
void setTextureCoordinates(TVertex& vertex, const f32* v, bool)
{
	vertex.TCoords.set(v[0], v[1]);
}

template <>
void setTextureCoordinates(video::S3DVertex2TCoords& vertex, const f32* v, bool fourFloats)
{
	vertex.TCoords.set(v[0], v[1]);
	if (fourFloats)
		vertex.TCoords2.set(v[2], v[3]);
}
} // namespace

COgreMeshFileLoader::COgreMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver)
    : FileSystem(fileSystem), Driver(driver)
{
	if (FileSystem)
		FileSystem->grab();
}

COgreMeshFileLoader::~COgreMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool COgreMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return std::strstr(fileName, ".mesh") != nullptr;
}

IAnimatedMesh* COgreMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || file->getSize() < 2)
		return nullptr;
	const u32 size = static_cast<u32>(file->getSize());
	std::unique_ptr<u8[]> bytes(new u8[size]);
	file->seek(0);
	if (file->read(bytes.get(), size) != static_cast<s32>(size))
		return nullptr;
	// The header id 0x1000 as the writing machine stored it tells its byte order.
	bool swap;
	if (bytes[0] == 0x00 && bytes[1] == 0x10)
		swap = false;
	else if (bytes[0] == 0x10 && bytes[1] == 0x00)
		swap = true;
	else
		return nullptr;
	SOgreReader reader(SBinaryCursor(bytes.get(), 2, size), swap);
	const core::stringc version = reader.line();
	if (version != "[MeshSerializer_v1.30]" && version != "[MeshSerializer_v1.40]")
		return nullptr;

	const core::stringc name = file->getFileName();
	Folder = name;
	s32 slash = Folder.findLast('/');
	if (slash < 0)
		slash = Folder.findLast('\\');
	if (slash >= 0)
		Folder = Folder.subString(0, slash);
	loadMaterials(name);

	std::vector<OgreMesh> meshes;
	Stopped = false;
	u16 id;
	SOgreReader chunk(SBinaryCursor(nullptr, 0, 0), swap);
	while (!Stopped && reader.nextChunk(id, chunk) && id == MESH)
	{
		meshes.emplace_back();
		readMesh(chunk, meshes.back());
	}

	// Intended: wrong result: each mesh record is composed once; composing all records after every mesh chunk gave a file of two meshes the first one's buffers twice.
	SMesh* mesh = new SMesh();
	for (const OgreMesh& record : meshes)
		for (const OgreSubMesh& subMesh : record.SubMeshes)
		{
			const OgreGeometry& geometry = subMesh.SharedVertices ? record.Geometry : subMesh.Geometry;
			// Intended: wrong result: each geometry's own declaration decides its layout; the declaration read last decided every buffer's, reading a one-set geometry's next floats as second coordinates.
			IMeshBuffer* buffer = geometry.TextureSets >= 2 ? composeMeshBufferLightMap(subMesh, geometry)
			                                                : composeMeshBuffer(subMesh, geometry);
			if (!buffer)
				continue;
			composeMeshBufferMaterial(buffer, subMesh.Material);
			buffer->recalculateBoundingBox();
			mesh->addMeshBuffer(buffer);
			buffer->drop();
		}
	mesh->recalculateBoundingBox();
	// The mesh kinds name no Ogre mesh: a static mesh of one frame passes as a 3DS one.
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, EAMT_3DS);
	animated->recalculateBoundingBox();
	mesh->drop();
	return animated;
}

void COgreMeshFileLoader::readMesh(SOgreReader& chunk, OgreMesh& mesh)
{
	mesh.SkeletalAnimation = chunk.boolean();
	u16 id;
	SOgreReader child(SBinaryCursor(nullptr, 0, 0), false);
	while (!Stopped && chunk.nextChunk(id, child))
	{
		if (id == SUBMESH)
		{
			mesh.SubMeshes.emplace_back();
			readSubMesh(child, mesh.SubMeshes.back());
		}
		else if (id == GEOMETRY)
			readGeometry(child, mesh.Geometry);
		else if (id == BOUNDS)
		{
			mesh.BBoxMinEdge = child.vector();
			mesh.BBoxMaxEdge = child.vector();
			mesh.BBoxRadius = child.f32v();
		}
		else if (!isSkippedMeshChunk(id))
			Stopped = true; // a chunk no mesh holds ends the file's meshes
	}
}

void COgreMeshFileLoader::readSubMesh(SOgreReader& chunk, OgreSubMesh& subMesh)
{
	subMesh.Material = chunk.line();
	subMesh.SharedVertices = chunk.boolean();
	const u32 count = chunk.u32v();
	const bool wide = subMesh.Indices32Bit = chunk.boolean();
	// The indices the chunk holds, however many its count claims.
	subMesh.Indices.resize(core::min_<u32>(count, chunk.left() / (wide ? 4 : 2)));
	for (u32& index : subMesh.Indices)
		index = wide ? chunk.u32v() : chunk.u16v();
	u16 id;
	SOgreReader child(SBinaryCursor(nullptr, 0, 0), false);
	if (!subMesh.SharedVertices && chunk.nextChunk(id, child) && id == GEOMETRY)
		readGeometry(child, subMesh.Geometry);
	while (chunk.nextChunk(id, child))
	{
		if (id == SUBMESH_TEXTURE_ALIAS)
		{
			OgreTextureAlias alias;
			alias.AliasName = child.line();
			alias.TextureName = child.line();
			subMesh.TextureAliases.push_back(alias);
		}
		else if (id == SUBMESH_OPERATION)
			subMesh.Operation = static_cast<s16>(child.u16v());
		else if (id != SUBMESH_BONE_ASSIGNMENT)
			break;
	}
}

void COgreMeshFileLoader::readGeometry(SOgreReader& chunk, OgreGeometry& geometry)
{
	geometry.NumVertex = chunk.u32v();
	u16 id;
	SOgreReader child(SBinaryCursor(nullptr, 0, 0), false);
	while (chunk.nextChunk(id, child))
	{
		if (id == VERTEX_DECLARATION)
		{
			geometry.TextureSets = 0;
			SOgreReader element(SBinaryCursor(nullptr, 0, 0), false);
			while (child.nextChunk(id, element))
			{
				if (id != VERTEX_ELEMENT)
					continue;
				OgreVertexElement e;
				e.Source = element.u16v();
				e.Type = element.u16v();
				e.Semantic = element.u16v();
				e.Offset = static_cast<u16>(element.u16v() / 4);
				e.Index = element.u16v();
				geometry.Elements.push_back(e);
				if (e.Semantic == TEXTURE_COORDINATES)
					++geometry.TextureSets;
			}
		}
		else if (id == VERTEX_BUFFER)
		{
			OgreVertexBuffer buffer;
			buffer.BindIndex = child.u16v();
			buffer.VertexSize = static_cast<u16>(child.u16v() / 4);
			SOgreReader data(SBinaryCursor(nullptr, 0, 0), false);
			if (child.nextChunk(id, data) && id == VERTEX_BUFFER_DATA)
			{
				// The floats the chunk holds, up to what the count and size ask for (in 64 bits: no wrap).
				const u64 wanted = static_cast<u64>(geometry.NumVertex) * buffer.VertexSize;
				buffer.Data.resize(static_cast<size_t>(core::min_<u64>(wanted, data.left() / 4)));
				for (f32& value : buffer.Data)
					value = data.f32v();
			}
			geometry.Buffers.push_back(std::move(buffer));
		}
	}
}

//! Each vertex from the elements of the declaration; floats past a buffer's data leave the value at zero.
template <class TBuffer>
IMeshBuffer* COgreMeshFileLoader::fillMeshBuffer(TBuffer* buffer, const OgreSubMesh& subMesh,
                                                 const OgreGeometry& geometry) const
{
	const bool twoSets = geometry.TextureSets >= 2;
	buffer->Vertices.set_used(geometry.NumVertex);
	for (u32 k = 0; k < geometry.NumVertex; ++k)
		buffer->Vertices[k].Color = buffer->Material.DiffuseColor;
	for (const OgreVertexElement& element : geometry.Elements)
	{
		const u32 floats = element.Semantic == TEXTURE_COORDINATES ? (twoSets ? 4 : 2) : 3;
		if (element.Semantic != POSITION && element.Semantic != NORMAL && element.Semantic != TEXTURE_COORDINATES)
			continue;
		for (const OgreVertexBuffer& source : geometry.Buffers)
		{
			if (source.BindIndex != element.Source)
				continue;
			for (u32 k = 0; k < geometry.NumVertex; ++k)
			{
				const u64 start = element.Offset + static_cast<u64>(k) * source.VertexSize;
				if (start + floats > source.Data.size())
					break;
				const f32* v = &source.Data[static_cast<size_t>(start)];
				auto& vertex = buffer->Vertices[k];
				if (element.Semantic == POSITION)
					vertex.Pos = mirrored(v);
				else if (element.Semantic == NORMAL)
					vertex.Normal = mirrored(v);
				else
					setTextureCoordinates(vertex, v, twoSets);
			}
		}
	}
	// Triangles whose corners all name vertices of the geometry, reversed for the mirror.
	const std::vector<u32>& indices = subMesh.Indices;
	for (size_t i = 0; i + 2 < indices.size(); i += 3)
	{
		if (indices[i] >= geometry.NumVertex || indices[i + 1] >= geometry.NumVertex ||
		    indices[i + 2] >= geometry.NumVertex)
			continue;
		buffer->Indices.push_back(static_cast<u16>(indices[i]));
		buffer->Indices.push_back(static_cast<u16>(indices[i + 2]));
		buffer->Indices.push_back(static_cast<u16>(indices[i + 1]));
	}
	return buffer;
}

namespace
{
bool fitsOneBuffer(u32 vertexCount)
{
	// Intended: wrong result: a submesh past 65536 vertices had its indices cut to 16 bits, naming other vertices.
	if (vertexCount <= MaxBufferVertices)
		return true;
	os::Printer::log("Ogre submesh has more vertices than 16-bit indices reach - skipped", ELL_WARNING);
	return false;
}
} // namespace

IMeshBuffer* COgreMeshFileLoader::composeMeshBuffer(const OgreSubMesh& subMesh, const OgreGeometry& geometry) const
{
	return fitsOneBuffer(geometry.NumVertex) ? fillMeshBuffer(new CMeshBuffer<video::S3DVertex>(), subMesh, geometry)
	                                         : nullptr;
}

IMeshBuffer* COgreMeshFileLoader::composeMeshBufferLightMap(const OgreSubMesh& subMesh,
                                                            const OgreGeometry& geometry) const
{
	return fitsOneBuffer(geometry.NumVertex)
	           ? fillMeshBuffer(new CMeshBuffer<video::S3DVertex2TCoords>(), subMesh, geometry)
	           : nullptr;
}
} // namespace scene
} // namespace zaz
