// Mesh buffers over stored geometry: primitive kinds, component arrays of separate and interleaved
// sources, vertex counts and ranges, and the damage a buffer refuses instead of drawing.
#include "ColladaTestSupport.h"
#include "collada/CColladaDatabase.h"
#include "collada/CColladaMesh.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using collada::CColladaDatabase;

// Each test describes a geometry in memory, has meshOf write it to a file and load it through
// CColladaDatabase, then inspects the mesh buffers built from it. Tests start from triangle() or
// fill bdae::Vertices themselves, and alter single fields of the stored buffer before that call,
// so the loaded result can be traced to one change. The mesh comes back with a reference that the
// test must drop, while the fixture keeps the database open for as long as the test reads the
// arrays.
class SceneMeshBuffer : public ::testing::Test
{
protected:
	//! The static mesh of geometry 0 of a file holding the given geometries.
	scene::IColladaMesh* meshOf(std::vector<bdae::Geometry> geometries)
	{
		bdae::Scene scene;
		scene.geometries = std::move(geometries);
		// A new name each time: the cache keeps a file of a name while a handle holds it.
		const std::string name = "g" + std::to_string(++Files) + ".bdae";
		// The file must exist before the database opens it, and it is opened by its bare name, so
		// that name has to resolve to Folder.
		saveBytes(Folder / name, bdae::writeBdae(scene));
		Database = CColladaDatabase(name.c_str());
		// Geometry 0 is the only one built. The result can be null, so callers assert on it before
		// use.
		return Database.constructGeometry(0, nullptr);
	}

	// Members are destroyed in reverse order: the database goes first, while the device and the
	// folder still exist.
	WorkingFolder Folder;
	ColladaTestDevice Device;
	CColladaDatabase Database;
	int Files = 0;
};

// One normal and one texture pair per vertex. Positions, normals and texture pairs become sources
// 0, 1 and 2, so a source that a test appends gets index 3.
bdae::Geometry triangle()
{
	bdae::Geometry geometry;
	geometry.id = "tri";
	bdae::Vertices v;
	// The last vertex differs from the others in Y and Z, so a wrong stride or swapped axis shows
	// up there.
	v.positions = {{0, 0, 0}, {2, 0, 0}, {2, 1, -1}};
	v.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
	v.uvs = {{{0, 0}}, {{1, 0}}, {{1, 0.5f}}};
	geometry.mesh = bdae::floatMesh(v, {0, 1, 2}, "m");
	return geometry;
}
} // namespace

TEST_F(SceneMeshBuffer, StoredBufferKindsBecomeTheirPrimitives)
{
	// Entry 0 belongs to the buffer triangle() already has, entries 1 to 5 to the stored types 1
	// to 5 appended below. Type 5 comes out as plain triangles again.
	const scene::E_PRIMITIVE_TYPE expected[] = {scene::EPT_TRIANGLES, scene::EPT_TRIANGLE_STRIP, scene::EPT_LINES,
	                                            scene::EPT_LINE_STRIP, scene::EPT_LINE_LOOP, scene::EPT_TRIANGLES};
	bdae::Geometry geometry = triangle();
	for (int32_t kind = 1; kind < 6; ++kind)
	{
		// Every copy shares the indices and selectors of buffer 0, which leaves the type as the
		// only difference.
		geometry.mesh.buffers.push_back(geometry.mesh.buffers[0]);
		geometry.mesh.buffers.back().type = kind;
	}
	scene::IColladaMesh* mesh = meshOf({geometry});
	ASSERT_NE(mesh, nullptr);
	// Fatal on a mismatch, because the loop indexes six buffers.
	ASSERT_EQ(mesh->getMeshBufferCount(), 6u);
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(mesh->getMeshBuffer(i)->getPrimitiveType(), expected[i]) << i;
	mesh->drop();
}

TEST_F(SceneMeshBuffer, SeparateFloatSourcesAreReadInPlace)
{
	bdae::Geometry geometry = triangle();
	// A second texture set: the positions again, read as pairs.
	geometry.mesh.sources.push_back(bdae::Source::ofFloats({7, 8, 9, 10, 11, 12}));
	// Selector 7 feeds texture set 1. The six floats of source 3 form the pairs (7, 8), (9, 10)
	// and (11, 12), so vertex 1 must read (9, 10).
	geometry.mesh.buffers[0].selectors[7] = 3;
	// The stored maximum is inclusive; getVertexIndexEnd() answers one past it, 3.
	geometry.mesh.buffers[0].maxIndex = 2;
	scene::IColladaMesh* mesh = meshOf({geometry});
	ASSERT_NE(mesh, nullptr);
	scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
	EXPECT_EQ(mesh->getType(), 0);
	EXPECT_STREQ(mesh->UID, "tri");
	EXPECT_EQ(buffer->getVertexType(), video::EVT_COMPONENT_ARRAYS);
	EXPECT_EQ(buffer->getVertexCount(), 3u);
	EXPECT_EQ(buffer->getIndexCount(), 3u);
	EXPECT_EQ(buffer->getVertexIndexStart(), 0u);
	EXPECT_EQ(buffer->getVertexIndexEnd(), 3u);
	// Going through a const pointer makes the next call use the const getPosition.
	const scene::IMeshBuffer* constant = buffer;
	EXPECT_EQ(constant->getPosition(2), core::vector3df(2, 1, -1));
	EXPECT_EQ(buffer->getNormal(1), core::vector3df(0, 0, 1));
	EXPECT_EQ(buffer->getTCoords(2, 0), core::vector2df(1, 0.5f));
	EXPECT_EQ(buffer->getTCoords(1, 1), core::vector2df(9, 10));
	// The geometry has no colour source, and the buffer then answers opaque white.
	EXPECT_EQ(static_cast<scene::CColladaMeshBuffer*>(buffer)->getColor(0), video::SColor(255, 255, 255, 255));

	buffer->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX_AND_INDEX);
	EXPECT_EQ(buffer->getHardwareMappingHint_Vertex(), scene::EHM_STATIC);
	EXPECT_EQ(buffer->getHardwareMappingHint_Index(), scene::EHM_STATIC);
	// Both counters are read first, so the check is relative: dirtying the index half must raise
	// its counter by one and leave the vertex counter alone.
	const u32 vertexId = buffer->getChangedID_Vertex(), indexId = buffer->getChangedID_Index();
	buffer->setDirty(scene::EBT_INDEX);
	EXPECT_EQ(buffer->getChangedID_Vertex(), vertexId);
	EXPECT_EQ(buffer->getChangedID_Index(), indexId + 1);
	mesh->drop();
}

TEST_F(SceneMeshBuffer, PackedInterleavedComponentsCarryTheirDecodingFactors)
{
	bdae::Geometry geometry;
	geometry.id = "packed";
	bdae::Vertices v;
	v.positions = {{0, 0, 0}, {2, 0, 0}, {2, 1, -1}};
	v.uvs = {{{0, 0}}, {{1, 0}}, {{1, 0.5f}}};
	geometry.mesh = bdae::quantisedMesh(v, {0, 1, 2}, "m");
	scene::IColladaMesh* mesh = meshOf({geometry});
	ASSERT_NE(mesh, nullptr);
	scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
	const auto& arrays = *static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices());
	EXPECT_EQ(buffer->getVertexCount(), 3u);
	// Fatal, since the reads below reinterpret the data as shorts.
	ASSERT_EQ(arrays.PositionType, u32(video::S3DVertexComponentArrays::ECT_SHORT));
	// Position and texture pair sit in one record and step by the same 12 bytes: three shorts take
	// 6 and two take 4, leaving 2 over.
	EXPECT_EQ(arrays.PositionStride, 12u);
	EXPECT_EQ(arrays.TexCoord[0].Stride, 12u);
	// An absent component keeps the float type with a null pointer, so presence is told by the
	// pointer and not by the type.
	EXPECT_EQ(arrays.NormalType == video::S3DVertexComponentArrays::ECT_FLOAT && !arrays.Normal, true);
	// Decoded, the third vertex is where it was written.
	const core::vector3d<short>& p = *reinterpret_cast<const core::vector3d<short>*>(
	    reinterpret_cast<const u8*>(arrays.PositionS16) + 2 * arrays.PositionStride);
	// Decoding is stored value * scale + offset per axis; the tolerance absorbs rounding to a
	// whole short.
	EXPECT_NEAR(p.X * arrays.PositionScale.X + arrays.PositionOffset.X, 2, 1e-3);
	EXPECT_NEAR(p.Z * arrays.PositionScale.Z + arrays.PositionOffset.Z, -1, 1e-3);
	// Strides count bytes, so the step to vertex 2 is taken on a u8 pointer: 2 * 12 = 24 bytes.
	const core::vector2d<short>& uv = *reinterpret_cast<const core::vector2d<short>*>(
	    reinterpret_cast<const u8*>(arrays.TexCoord[0].CoordS16) + 2 * arrays.TexCoord[0].Stride);
	EXPECT_NEAR(uv.Y * arrays.TexCoord[0].Scale.Y + arrays.TexCoord[0].Offset.Y, 0.5f, 1e-3);
	mesh->drop();
}

TEST_F(SceneMeshBuffer, BuffersOverMoreThan32767VerticesKeepTheirRange)
{
	bdae::Geometry geometry;
	geometry.id = "wide";
	bdae::Vertices v;
	for (int i = 0; i < 40000; ++i)
		v.positions.push_back({f32(i), 0, 0});
	// The file stores indices as signed 16-bit values: 39000 is written as 39000 - 65536 = -26536.
	// The loader has to read them back as unsigned, or the range would turn negative.
	geometry.mesh = bdae::floatMesh(v, {int16_t(39000), int16_t(39999), int16_t(39500)}, "m");
	geometry.mesh.buffers[0].minIndex = int16_t(39000);
	geometry.mesh.buffers[0].maxIndex = int16_t(39999);
	scene::IColladaMesh* mesh = meshOf({geometry});
	ASSERT_NE(mesh, nullptr);
	scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
	EXPECT_EQ(buffer->getVertexCount(), 40000u);
	EXPECT_EQ(buffer->getIndexCount(), 3u);
	EXPECT_EQ(buffer->getIndices()[1], 39999);
	EXPECT_EQ(buffer->getVertexIndexStart(), 39000u);
	EXPECT_EQ(buffer->getVertexIndexEnd(), 40000u);
	mesh->drop();
}

TEST_F(SceneMeshBuffer, DamagedBuffersDrawNothingOrLeaveComponentsOut)
{
	struct Case
	{
		const c8* what;
		// A selector of -1 leaves the stored selectors as they are; otherwise value replaces that
		// selector.
		int selector, value;
		std::vector<int16_t> indices;
		u32 indexCount;
		bool normals, positions;
	};
	// Bad indices or missing positions empty the index list, so nothing is drawn. A bad normal
	// source only removes the normals, and all 3 indices remain.
	const Case cases[] = {
	    {"an index past the vertices", -1, 0, {0, 1, 3}, 0, true, true},
	    {"a normal source that does not exist", 1, 9, {0, 1, 2}, 3, false, true},
	    {"a normal source too short", 1, 3, {0, 1, 2}, 3, false, true},
	    {"a position source that does not exist", 0, 9, {0, 1, 2}, 0, true, false},
	};
	for (const Case& c : cases)
	{
		bdae::Geometry geometry = triangle();
		// Source 3 holds a single normal, too few for three vertices, yet it exists, unlike source
		// 9.
		geometry.mesh.sources.push_back(bdae::Source::ofFloats({0, 0, 1}));
		bdae::MeshBuffer& stored = geometry.mesh.buffers[0];
		stored.indices = c.indices;
		if (c.selector >= 0)
			stored.selectors[c.selector] = int8_t(c.value);
		scene::IColladaMesh* mesh = meshOf({geometry});
		ASSERT_NE(mesh, nullptr) << c.what;
		scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
		const auto& arrays = *static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices());
		EXPECT_EQ(buffer->getIndexCount(), c.indexCount) << c.what;
		EXPECT_EQ(arrays.Normal != nullptr, c.normals) << c.what;
		EXPECT_EQ(arrays.Position != nullptr, c.positions) << c.what;
		mesh->drop();
	}
}
} // namespace test
} // namespace zaz
