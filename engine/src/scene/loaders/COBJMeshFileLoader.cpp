// zaz::scene::COBJMeshFileLoader: OBJ lines, faces and the mesh they build.
#include "COBJMeshFileLoader.h"

#include "IAttributes.h"
#include "IFileSystem.h"
#include "IMeshManipulator.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "objTextScanning.h"

#include <cstring>
#include <string>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
using namespace objText;

//! The most vertices 16-bit indices can name in one buffer.
const u32 MaxBufferVertices = 65536;

//! A corner's three list positions: position, texture coordinate, normal; -1 where it names none.
struct SCorner
{
	s64 Index[3] = {-1, -1, -1};
};

//! One numeric field of a corner: n names element n - 1, -n the n-th element from the end of the list
//! so far; an empty field names none. Digits past any list's reach saturate, and name no element.
s64 fieldIndex(const std::string& field, u32 listSize)
{
	if (field.empty())
		return -1;
	const bool fromEnd = field[0] == '-';
	s64 n = 0;
	// The cap is applied after every digit, so the multiplication by ten cannot overflow 64 bits
	// however long the field is.
	for (size_t i = fromEnd ? 1 : 0; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
		n = core::min_<s64>(n * 10 + (field[i] - '0'), s64(1) << 40);
	// With eight elements so far, "3" gives 2 and "-1" gives 7, the last one.
	return fromEnd ? static_cast<s64>(listSize) - n : n - 1;
}

//! Reads a corner such as 7, 7/3, 7//2 or 7/3/2; characters other than digits, '-' and '/' are passed over.
SCorner retrieveVertexIndices(const core::stringc& word, const u32 listSizes[3])
{
	SCorner corner;
	std::string field;
	u32 slot = 0;
	// Runs one step past the word so that its end acts as a separator and stores the last field.
	// For "7//2" the first slash stores 6, the second finds an empty field and stores -1, and the
	// end stores 1.
	for (u32 i = 0; i <= word.size(); ++i)
	{
		const c8 c = i < word.size() ? word[i] : '\0';
		if ((c >= '0' && c <= '9') || c == '-')
			field += c;
		else if (c == '/' || c == '\0')
		{
			corner.Index[slot] = fieldIndex(field, listSizes[slot]);
			field.clear();
			if (c == '\0')
				break;
			slot = (slot + 1) % 3;
		}
	}
	return corner;
}

bool inList(s64 index, u32 size) { return index >= 0 && index < static_cast<s64>(size); }

//! Every corner names a position, and a texture coordinate and a normal only where its list has them.
bool cornerIsWhole(const SCorner& corner, const u32 listSizes[3])
{
	// An absent field passes, but one that names an element its list lacks does not: with eight
	// positions and no texture coordinates, "7" is whole and "7/3" is not.
	return inList(corner.Index[0], listSizes[0]) && (corner.Index[1] == -1 || inList(corner.Index[1], listSizes[1])) &&
	       (corner.Index[2] == -1 || inList(corner.Index[2], listSizes[2]));
}

core::vector3df readVec3(const c8*& p, const c8* end)
{
	core::vector3df v;
	// X is mirrored to reach a left-handed frame. Positions and normals both come through here, so
	// they stay consistent, and readFace reverses the corners to match.
	v.X = -numberOf(nextWord(p, end));
	v.Y = numberOf(nextWord(p, end));
	v.Z = numberOf(nextWord(p, end));
	return v;
}

core::vector2d<f32> readVec2(const c8*& p, const c8* end)
{
	core::vector2d<f32> v;
	v.X = numberOf(nextWord(p, end));
	// V changes sign because the texture axis runs the other way. With repeating textures, -0.25
	// samples the same place as 1 - 0.25.
	v.Y = -numberOf(nextWord(p, end));
	return v;
}

void setDefaultMaterial(video::SMaterial& material)
{
	material.setShininess(0.f);
	material.setAmbientColor(video::SColor(255, 51, 51, 51));
	material.setDiffuseColor(video::SColor(255, 204, 204, 204));
	material.setSpecularColor(video::SColor(255, 255, 255, 255));
	material.checkIfDiffuseIsBatchable();
}
} // namespace

// ---- records

COBJMeshFileLoader::SObjMtl::SObjMtl()
{
	// A record has at least one buffer from the start, because its material is kept in the buffers
	// and not beside them.
	Buffers.push_back(new CMeshBuffer<video::S3DVertex>());
	setDefaultMaterial(material());
}

// Copies the names and the material but no geometry, so findMtl can use a record as a template for
// another group.
COBJMeshFileLoader::SObjMtl::SObjMtl(const SObjMtl& source) : MtlName(source.MtlName), GroupName(source.GroupName)
{
	Buffers.push_back(new CMeshBuffer<video::S3DVertex>());
	material() = source.Buffers.getLast()->Material;
}

COBJMeshFileLoader::SObjMtl::~SObjMtl()
{
	// Dropped rather than deleted, since a finished mesh may hold references to the same buffers.
	for (u32 i = 0; i < Buffers.size(); ++i)
		Buffers[i]->drop();
}

void COBJMeshFileLoader::SObjMtl::startBuffer()
{
	CMeshBuffer<video::S3DVertex>* next = new CMeshBuffer<video::S3DVertex>();
	next->Material = material();
	Buffers.push_back(next);
	// The lookup holds positions in the previous buffer, which would be wrong indices in the new
	// one.
	VertexLookup.clear();
}

// ---- loader

COBJMeshFileLoader::COBJMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
	if (FileSystem)
		FileSystem->grab();
}

COBJMeshFileLoader::~COBJMeshFileLoader()
{
	cleanUp();
	if (FileSystem)
		FileSystem->drop();
}

bool COBJMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".obj") != nullptr;
}

// Reads the text in one pass into records, one per material and group, then turns their buffers
// into a mesh. Null is returned for an empty or unreadable file and for one that yields no
// triangles.
IAnimatedMesh* COBJMeshFileLoader::createMesh(io::IReadFile* file)
{
	const long size = file ? file->getSize() : 0;
	if (size <= 0)
		return nullptr;
	std::vector<c8> text(static_cast<size_t>(size) + 1, '\0');
	const s32 read = file->read(text.data(), static_cast<u32>(size));
	if (read <= 0)
		return nullptr;
	const c8* p = text.data();
	// The end follows the bytes actually read, which may be fewer than the file's size.
	const c8* const end = p + read;

	// The first record has no name and takes the faces that come before any material is chosen.
	RecordList.push_back(new SObjMtl());
	SObjMtl* current = RecordList[0];
	core::stringc group;
	const core::stringc folder = (FileSystem ? FileSystem->getFileDir(file->getFileName()) : core::stringc(".")) + "/";
	io::IAttributes* parameters = SceneManager ? SceneManager->getParameters() : nullptr;
	const bool ignoreGroups = parameters && parameters->getAttributeAsBool("OBJ_IgnoreGroups");
	SLists lists;

	for (; p != end; p = goNextLine(p, end))
	{
		const c8 second = p + 1 != end ? p[1] : '\0';
		switch (p[0])
		{
		case 'm': // mtllib: only the first library named is read
		{
			const core::stringc name = nextWord(p, end);
			if (name.size())
				readMTL(name, folder);
			break;
		}
		case 'v':
			if (second == ' ')
				lists.Positions.push_back(readVec3(p, end));
			else if (second == 'n')
				lists.Normals.push_back(readVec3(p, end));
			else if (second == 't')
				lists.TCoords.push_back(readVec2(p, end));
			break;
		case 'g':
		{
			const core::stringc name = nextWord(p, end);
			// The group is only remembered here and takes effect at the next usemtl line. When
			// groups are ignored it stays empty, so findMtl returns the original records and makes
			// no copies.
			if (!ignoreGroups)
				group = name.size() ? name : core::stringc("default");
			break;
		}
		case 'u': // usemtl: an unknown name keeps the current record
			if (SObjMtl* found = findMtl(nextWord(p, end), group))
				current = found;
			break;
		case 'f':
		{
			// The face is cut at its own line end, so that reading corners cannot run on into the
			// next line.
			const c8* lineEnd = p;
			while (lineEnd != end && !isLineBreak(*lineEnd))
				++lineEnd;
			readFace(p, lineEnd, current, lists);
			break;
		}
		default: // comments, objects, smoothing groups, lines, and anything unknown
			break;
		}
	}

	SMesh* mesh = buildMesh();
	// Must follow buildMesh, which takes the buffers out of the records that are deleted here.
	cleanUp();
	if (!mesh)
		return nullptr;
	SAnimatedMesh* animated = new SAnimatedMesh(nullptr, EAMT_OBJ);
	animated->addMesh(mesh);
	mesh->drop();
	animated->recalculateBoundingBox();
	return animated;
}

void COBJMeshFileLoader::readFace(const c8* line, const c8* end, SObjMtl* record, const SLists& lists)
{
	// The sizes are those at this line of the file, which is what negative indices count back
	// from.
	const u32 listSizes[3] = {lists.Positions.size(), lists.TCoords.size(), lists.Normals.size()};
	std::vector<SCorner> corners;
	for (const c8* p = goNextWord(line, end); p != end; p = goNextWord(p, end))
	{
		const SCorner corner = retrieveVertexIndices(copyWord(p, end), listSizes);
		// One bad corner discards the whole face. The buffer has not been touched yet, so nothing
		// needs undoing.
		if (!cornerIsWhole(corner, listSizes))
			return;
		corners.push_back(corner);
	}
	// A polygon of more corners than one buffer can index cannot be drawn from one.
	if (corners.size() > MaxBufferVertices)
		return;
	// Counts each corner as a new vertex, though some may be shared, so that a face never
	// straddles two buffers. With 65534 vertices present, a quad could reach 65538 and starts a
	// new buffer.
	if (record->target()->Vertices.size() + corners.size() > MaxBufferVertices)
		record->startBuffer();

	CMeshBuffer<video::S3DVertex>* buffer = record->target();
	std::vector<u16> indices;
	for (const SCorner& corner : corners)
	{
		video::S3DVertex v;
		v.Color = record->material().DiffuseColor;
		v.Pos = lists.Positions[static_cast<u32>(corner.Index[0])];
		if (corner.Index[1] >= 0)
			v.TCoords = lists.TCoords[static_cast<u32>(corner.Index[1])];
		if (corner.Index[2] >= 0)
			v.Normal = lists.Normals[static_cast<u32>(corner.Index[2])];
		else
			record->NeedsNormals = true;
		// The key is made of the vertex's values, not its list positions. Equal corners of
		// different faces are merged, while corners that differ in normal or texture coordinate
		// stay apart.
		const SVertexKey key(v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y, v.Normal.Z,
		                     v.Color.toA8R8G8B8(), v.TCoords.X, v.TCoords.Y);
		auto found = record->VertexLookup.find(key);
		if (found == record->VertexLookup.end())
		{
			found = record->VertexLookup.emplace(key, static_cast<s32>(buffer->Vertices.size())).first;
			buffer->Vertices.push_back(v);
		}
		indices.push_back(static_cast<u16>(found->second));
	}
	// A fan around the first corner with the corners reversed: the left-handed frame's winding.
	for (size_t k = 1; k + 1 < indices.size(); ++k)
	{
		// For corners a, b, c, d this gives the triangles c b a and d c a. Fewer than three
		// corners give none.
		buffer->Indices.push_back(indices[k + 1]);
		buffer->Indices.push_back(indices[k]);
		buffer->Indices.push_back(indices[0]);
	}
}

// Prefers a record with this name and group. Failing that, a record of the same name without a
// group is copied for the group, so one material used in two groups ends up in two records with
// separate buffers.
COBJMeshFileLoader::SObjMtl* COBJMeshFileLoader::findMtl(const core::stringc& name, const core::stringc& group)
{
	SObjMtl* candidate = nullptr;
	for (u32 i = 0; i < RecordList.size(); ++i)
	{
		SObjMtl* record = RecordList[i];
		if (record->MtlName != name)
			continue;
		if (record->GroupName == group)
			return record;
		if (record->GroupName.size() == 0)
			candidate = record;
	}
	if (!candidate)
		return nullptr;
	SObjMtl* copy = new SObjMtl(*candidate);
	copy->GroupName = group;
	RecordList.push_back(copy);
	return copy;
}

SMesh* COBJMeshFileLoader::buildMesh()
{
	SMesh* mesh = new SMesh();
	IMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : nullptr;
	for (u32 r = 0; r < RecordList.size(); ++r)
		for (u32 b = 0; b < RecordList[r]->Buffers.size(); ++b)
		{
			CMeshBuffer<video::S3DVertex>* buffer = RecordList[r]->Buffers[b];
			// Skips buffers without triangles, such as those of materials that no face uses.
			if (buffer->getIndexCount() == 0)
				continue;
			buffer->recalculateBoundingBox();
			// The flag covers the whole record, so one corner without a normal has the normals of
			// all its buffers computed anew.
			if (RecordList[r]->NeedsNormals && manipulator)
				manipulator->recalculateNormals(buffer, false, false);
			if (buffer->Material.MaterialType == video::EMT_PARALLAX_MAP_SOLID && manipulator)
			{
				// The manipulator works on a mesh, so the buffer is wrapped in a temporary one.
				// The converted buffer is added before withTangents is dropped, while it is still
				// alive.
				SMesh* single = new SMesh();
				single->addMeshBuffer(buffer);
				IMesh* withTangents = manipulator->createMeshWithTangents(single, false, false, false);
				single->drop();
				if (withTangents && withTangents->getMeshBufferCount())
					mesh->addMeshBuffer(withTangents->getMeshBuffer(0u));
				if (withTangents)
					withTangents->drop();
			}
			else
				mesh->addMeshBuffer(buffer);
		}
	if (mesh->getMeshBufferCount() == 0)
	{
		mesh->drop();
		return nullptr;
	}
	mesh->recalculateBoundingBox();
	return mesh;
}

// Leaves the list empty for the next load. Buffers that were added to a mesh live on through the
// mesh's references.
void COBJMeshFileLoader::cleanUp()
{
	for (u32 i = 0; i < RecordList.size(); ++i)
		delete RecordList[i];
	RecordList.clear();
}
} // namespace scene
} // namespace zaz
