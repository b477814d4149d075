// A Cartography Shop level read record by record, in file order, with every count cut to what the rest of
// the file can hold.
#include "CSMFile.h"

namespace zaz
{
namespace scene
{
namespace
{
// The fewest bytes each record takes in the file (a string takes at least its zero byte).
const size_t GroupBytes = 4 + 4 + 1 + 12;
// The sums follow the order of the fields in the matching load(). Keep each at or below the true
// minimum: one too large would cut counts in valid files.
const size_t VisGroupBytes = 1 + 4 + 12;
// Only width and height count here, since a map of size zero carries no pixels.
const size_t LightMapBytes = 4 + 4;
// Ends with the surface count. The visibility group id is left out because version 4 meshes lack
// it.
const size_t MeshBytes = 4 + 4 + 1 + 12 + 12 + 4;
// The last 12 bytes are the vertex, triangle and line counts.
const size_t SurfaceBytes = 4 + 1 + 4 + 8 + 8 + 4 + 12;
// Five fields of 12 bytes, colour included; no string, so this size is exact.
const size_t VertexBytes = 60;
const size_t TriangleBytes = 12;
const size_t LineBytes = 8;
const size_t EntityBytes = 4 + 4 + 1 + 12;

template <class T>
void deleteAll(core::array<T*>& records)
{
	// Each destructor calls its own clear(), so deleting a mesh also frees its surfaces and their
	// vertices.
	for (u32 i = 0; i < records.size(); ++i)
		delete records[i];
	// Drops the dangling pointers, so a second clear(), such as the destructor's, deletes nothing
	// twice.
	records.clear();
}

//! Reads a count, then that many records (as many as the file can hold) into records.
template <class T, class F>
void loadRecords(BinaryFileReader* reader, size_t leastRecordBytes, core::array<T*>& records, F&& loadOne)
{
	// With 210 bytes left, at most 10 groups of 21 bytes fit, whatever count the file states.
	const u32 count = reader->boundedCount(reader->readLong(), leastRecordBytes);
	for (u32 i = 0; i < count; ++i)
	{
		T* record = new T();
		loadOne(*record);
		records.push_back(record);
	}
}
} // namespace

void Group::clear()
{
	flags = parentGroup = 0;
	color = color_rgb_t();
	properties = "";
}

void Group::load(BinaryFileReader* reader)
{
	flags = reader->readLong();
	parentGroup = reader->readLong();
	properties = reader->readString();
	reader->readColorRGB(&color);
}

void VisGroup::clear()
{
	flags = 0;
	color = color_rgb_t();
	name = "";
}

void VisGroup::load(BinaryFileReader* reader)
{
	name = reader->readString();
	flags = reader->readLong();
	reader->readColorRGB(&color);
}

void LightMap::clear()
{
	delete[] pixels;
	// Lets clear() run again, as the destructor does, without freeing the array twice.
	pixels = nullptr;
	width = height = 0;
}

// Expects a new or cleared map: pixels is overwritten without being freed.
void LightMap::load(BinaryFileReader* reader)
{
	width = reader->readLong();
	height = reader->readLong();
	// Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the size check. Two
	// negative sides give a positive product, so the signs are tested on their own. A 256 x 128
	// map needs 131,072 bytes.
	const s64 count = s64(width) * s64(height);
	// Its pixels would take the rest of the file and more (or wrap the size): nothing is left to read.
	if (width < 0 || height < 0 || u64(count) * 4 > reader->bytesLeft())
	{
		reader->skipToEnd();
		return;
	}
	pixels = new u32[size_t(count)];
	for (s64 i = 0; i < count; ++i)
		pixels[i] = u32(reader->readLong());
}

void Vertex::clear()
{
	position = normal = textureCoords = lightMapCoords = core::vector3df(0, 0, 0);
	color = color_rgb_t();
}

void Vertex::load(BinaryFileReader* reader)
{
	reader->readVec3f(&position);
	reader->readVec3f(&normal);
	reader->readColorRGB(&color);
	reader->readVec3f(&textureCoords);
	reader->readVec3f(&lightMapCoords);
}

void Surface::clear()
{
	flags = lightMapId = 0;
	textureOffset = textureScale = core::vector2df(0, 0);
	textureRotation = 0.f;
	textureName = "";
	deleteAll(vertices);
	triangles.clear();
	lines.clear();
}

// Appends to the arrays, so the surface must be new or cleared.
void Surface::load(BinaryFileReader* reader)
{
	flags = reader->readLong();
	textureName = reader->readString();
	lightMapId = reader->readLong();
	reader->readVec2f(&textureOffset);
	reader->readVec2f(&textureScale);
	textureRotation = reader->readFloat();
	// All three counts stand together ahead of the data, so they are read before any array.
	const s32 vertexCount = reader->readLong();
	const s32 triangleCount = reader->readLong();
	const s32 lineCount = reader->readLong();
	// The bound is taken once, as the loop starts. Each later loop takes its own after the earlier
	// arrays have used up their bytes.
	for (u32 i = reader->boundedCount(vertexCount, VertexBytes); i > 0; --i)
	{
		Vertex* vertex = new Vertex();
		vertex->load(reader);
		vertices.push_back(vertex);
	}
	for (u32 i = reader->boundedCount(triangleCount, TriangleBytes); i > 0; --i)
	{
		Triangle triangle;
		triangle.a = reader->readLong();
		triangle.b = reader->readLong();
		triangle.c = reader->readLong();
		triangles.push_back(triangle);
	}
	for (u32 i = reader->boundedCount(lineCount, LineBytes); i > 0; --i)
	{
		Line line;
		line.a = reader->readLong();
		line.b = reader->readLong();
		lines.push_back(line);
	}
}

void Mesh::clear()
{
	flags = groupId = visGroupId = 0;
	color = color_rgb_t();
	position = core::vector3df(0, 0, 0);
	properties = "";
	deleteAll(surfaces);
}

void Mesh::load(BinaryFileReader* reader, bool readVisGroupId)
{
	flags = reader->readLong();
	groupId = reader->readLong();
	properties = reader->readString();
	reader->readColorRGB(&color);
	reader->readVec3f(&position);
	// Reading this id from a version 4 file would swallow the surface count and shift everything
	// after it by four bytes.
	visGroupId = readVisGroupId ? reader->readLong() : 0;
	loadRecords(reader, SurfaceBytes, surfaces, [reader](Surface& surface) {
		surface.clear();
		surface.load(reader);
	});
}

void Entity::clear()
{
	visGroupId = groupId = 0;
	position = core::vector3df(0, 0, 0);
	properties = "";
}

void Entity::load(BinaryFileReader* reader)
{
	// Here the visibility group id comes first, unlike in a mesh, where it follows the position.
	visGroupId = reader->readLong();
	groupId = reader->readLong();
	properties = reader->readString();
	reader->readVec3f(&position);
}

void CameraData::clear()
{
	position = core::vector3df(0, 0, 0);
	pitch = yaw = 0.f;
}

void CameraData::load(BinaryFileReader* reader)
{
	reader->readVec3f(&position);
	pitch = reader->readFloat();
	yaw = reader->readFloat();
}

void CSMFile::clear()
{
	deleteAll(groups);
	deleteAll(visGroups);
	deleteAll(lightMaps);
	deleteAll(meshes);
	deleteAll(entities);
	header.version = 0;
	camera.clear();
}

void CSMFile::load(BinaryFileReader* reader)
{
	// Must come before the header is read, as it resets the version, and before the records, which
	// are appended.
	clear();
	header.load(reader);
	// Decides both the visibility group section and the id in each mesh; the two must agree or
	// later reads lose their place.
	const bool version4_1 = header.version == Header::VERSION_4_1;
	loadRecords(reader, GroupBytes, groups, [reader](Group& group) { group.load(reader); });
	if (version4_1)
		loadRecords(reader, VisGroupBytes, visGroups, [reader](VisGroup& group) { group.load(reader); });
	loadRecords(reader, LightMapBytes, lightMaps, [reader](LightMap& map) { map.load(reader); });
	loadRecords(reader, MeshBytes, meshes, [reader, version4_1](Mesh& mesh) { mesh.load(reader, version4_1); });
	loadRecords(reader, EntityBytes, entities, [reader](Entity& entity) { entity.load(reader); });
	// The camera closes the file as a single record with no count before it.
	camera.load(reader);
}
} // namespace scene
} // namespace zaz
