// The batch buffer: layouts per mask, index rebasing per primitive type, baking through the world and texture
// transforms, diffuse colours, boxes, storage and trimmed copies.
#include "../FakeTexture.h"
#include "CBatchBuffer.h"
#include "CNullDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
//! A null driver that keeps its transforms, as the batch buffer reads them.
class TransformingDriver : public video::CNullDriver
{
public:
	TransformingDriver() : CNullDriver(nullptr, core::dimension2d<s32>(4, 4))
	{
		// Adds one renderer per material type in the order of the enum, so that a type finds its
		// renderer by position. In a mask 0x01 is the position, 0x02 the normal, 0x04 the colour,
		// 0x10 texture set 0 and 0x20 set 1; hence 0x35 is 0x15 plus a second set.
		for (u32 type = 0; type < video::EMT_COUNT; ++type)
			addAndDropMaterialRenderer(new MaskRenderer(type == video::EMT_SOLID_2_LAYER ? 0x35 : 0x15));
	}
	void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override { M[state] = mat; }
	const core::matrix4& getTransform(video::E_TRANSFORMATION_STATE state) const override { return M[state]; }

private:
	// Answers nothing but the attribute mask, which is what the buffer needs from a renderer to
	// choose its layout.
	struct MaskRenderer : video::IMaterialRenderer
	{
		explicit MaskRenderer(u32 mask) : Mask(mask) {}
		u32 getVertexAttributeMask() const override { return Mask; }
		u32 Mask;
	};
	// Matrices start as identity, so a test that sets no transform gets its positions back
	// unchanged.
	core::matrix4 M[video::ETS_COUNT];
};

using video::S3DVertexComponentArrays;

// Gives each test an empty buffer with storage of its own. Tests usually commit a mask first, then
// append, because the mask decides which components are written and at which offsets.
class BatchBufferTest : public ::testing::Test
{
protected:
	BatchBufferTest() : Buffer(&Driver)
	{
		// A null pointer with the third argument true makes the buffer allocate and own its
		// storage. The size is in bytes: 4096 holds 113 vertices of 36 bytes.
		Buffer.setVertexBuffer(nullptr, 4096, true, false);
		Buffer.setIndexBuffer(nullptr, 1024, true, false);
	}

	//! A descriptor over classic vertices.
	S3DVertexComponentArrays describe(std::vector<video::S3DVertex>& vertices)
	{
		S3DVertexComponentArrays arrays;
		// The descriptor points into the vector and copies nothing, so the vector must outlive it
		// and must not reallocate while it is in use.
		arrays = vertices.data();
		return arrays;
	}

	// Must stay declared before Buffer: members are built in this order and destroyed in reverse,
	// so the driver exists for as long as the buffer that points to it.
	TransformingDriver Driver;
	CBatchBuffer Buffer;
};

TEST_F(BatchBufferTest, NewBufferIsEmptyTriangleListOfPositions)
{
	// Uses a buffer of its own, as the fixture's Buffer has already been given storage.
	CBatchBuffer fresh(&Driver);
	EXPECT_EQ(fresh.getVertexCount(), 0u);
	EXPECT_EQ(fresh.getIndexCount(), 0u);
	EXPECT_EQ(fresh.getPrimitiveType(), EPT_TRIANGLES);
	EXPECT_EQ(fresh.getVertexAttributeMask(), 1u);
	EXPECT_EQ(fresh.getVertexSize(), 12u);
}

TEST_F(BatchBufferTest, LayoutFollowsTheMask)
{
	const struct
	{
		u32 mask, normal, color, tex0, tex1, size;
	} cases[] = {{0x17, 12, 24, 28, 0, 36}, {0x15, 0, 12, 16, 0, 24}, {0x35, 0, 12, 16, 24, 32}, {0x01, 0, 0, 0, 0, 12}};
	// Components are packed in a fixed order and absent ones take no room. For 0x35 the colour
	// follows the position at 12, set 0 starts at 12 + 4 = 16, set 1 at 24, and the size is 32.
	for (const auto& c : cases)
	{
		Buffer.commitMaterialChanges(c.mask);
		const u8* base = Buffer.getBuffers().VertexStart;
		// Null becomes 0, which cannot be mistaken for a real offset here, since the position
		// occupies the start of every vertex.
		auto offset = [base](const void* p) { return p ? static_cast<u32>(static_cast<const u8*>(p) - base) : 0u; };
		EXPECT_EQ(offset(Buffer.Vertices.Normal), c.normal) << std::hex << c.mask;
		EXPECT_EQ(offset(Buffer.Vertices.Color0), c.color) << std::hex << c.mask;
		EXPECT_EQ(offset(Buffer.Vertices.TexCoord[0].Coord), c.tex0) << std::hex << c.mask;
		EXPECT_EQ(offset(Buffer.Vertices.TexCoord[1].Coord), c.tex1) << std::hex << c.mask;
		EXPECT_EQ(Buffer.getVertexSize(), c.size) << std::hex << c.mask;
		// The components are interleaved, so the stride is the whole vertex size, and it is set
		// even for mask 0x01, which has no texture set.
		EXPECT_EQ(Buffer.Vertices.TexCoord[0].Stride, c.size);
	}
}

TEST_F(BatchBufferTest, StripsAndFansBecomeTriangleLists)
{
	const u16 strip[6] = {0, 1, 2, 3, 4, 5};
	// The count is in triangles: 4 of them use all six strip indices. Each odd triangle has its
	// first two indices swapped, so 1, 2, 3 is stored as 2, 1, 3 and the winding stays the same.
	// The result is the position of the first index written.
	EXPECT_EQ(Buffer.append(strip, 0, 4, EPT_TRIANGLE_STRIP), 0u);
	const std::vector<u16> stripTriangles = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
	EXPECT_EQ(std::vector<u16>(Buffer.getIndices(), Buffer.getIndices() + Buffer.getIndexCount()), stripTriangles);

	// Three fan triangles share index 0 and add 9 indices after the 12 of the strip, which ends
	// the list at 21.
	EXPECT_EQ(Buffer.append(strip, 0, 3, EPT_TRIANGLE_FAN), 12u);
	const std::vector<u16> fanTriangles = {0, 1, 2, 0, 2, 3, 0, 3, 4};
	EXPECT_EQ(std::vector<u16>(Buffer.getIndices() + 12, Buffer.getIndices() + 21), fanTriangles);

	// Lines cannot become triangles: nothing is added and the current end of the list is returned.
	EXPECT_EQ(Buffer.append(strip, 0, 2, EPT_LINES), 21u);
	EXPECT_EQ(Buffer.getIndexCount(), 21u);
}

TEST_F(BatchBufferTest, IndicesAreRebasedToThePresentVertexCount)
{
	std::vector<video::S3DVertex> vertices(100);
	const S3DVertexComponentArrays arrays = describe(vertices);
	Buffer.append(arrays, 0, 100);
	const u16 triangles[6] = {10, 11, 12, 12, 11, 13};
	// Each index becomes index - 10 + 100, where 10 is the lowest vertex used and 100 the vertices
	// already present; 13 turns into 103. Indices therefore have to be appended before the
	// vertices they refer to.
	EXPECT_EQ(Buffer.append(triangles, 10, 2, EPT_TRIANGLES), 0u);
	const std::vector<u16> expected = {100, 101, 102, 102, 101, 103};
	EXPECT_EQ(std::vector<u16>(Buffer.getIndices(), Buffer.getIndices() + 6), expected);
}

TEST_F(BatchBufferTest, AppendBakesWorldAndTextureTransforms)
{
	Buffer.commitMaterialChanges(0x17);
	core::matrix4 world;
	world.setTranslation(core::vector3df(10.f, 20.f, 30.f));
	// Replaces only the rotation part, so the translation set above survives. The point (1, 0, 0)
	// turns to (0, 1, 0) and then moves to (10, 21, 30).
	world.setRotationDegrees(core::vector3df(0.f, 0.f, 90.f));
	Driver.setTransform(video::ETS_WORLD, world);
	core::matrix4 texture;
	texture[0] = 2.f;
	// Element 8 acts as the offset of u for two-dimensional coordinates: u = 0.25 * 2 + 0.5 = 1,
	// while v stays 0.75.
	texture[8] = 0.5f;
	// States outright that the matrix is not identity, so that no shortcut for identity matrices
	// can skip it.
	texture.setDefinitelyIdentityMatrix(false);
	Driver.setTransform(video::ETS_TEXTURE_0, texture);

	std::vector<video::S3DVertex> vertices = {
	    video::S3DVertex(1.f, 0.f, 0.f, 1.f, 0.f, 0.f, video::SColor(255, 1, 2, 3), 0.25f, 0.75f)};
	EXPECT_EQ(Buffer.append(describe(vertices), 0, 1), 0u);
	const core::vector3df& p = Buffer.getPosition(0);
	EXPECT_NEAR(p.X, 10.f, 1e-5f);
	EXPECT_NEAR(p.Y, 21.f, 1e-5f);
	EXPECT_NEAR(p.Z, 30.f, 1e-5f);
	// The normal is rotated but not translated, otherwise it would carry the offset 10, 20, 30.
	const core::vector3df& n = Buffer.getNormal(0);
	EXPECT_NEAR(n.X, 0.f, 1e-5f);
	EXPECT_NEAR(n.Y, 1.f, 1e-5f);
	const core::vector2d<f32>& t = Buffer.getTCoords(0, 0);
	EXPECT_FLOAT_EQ(t.X, 1.f);
	EXPECT_FLOAT_EQ(t.Y, 0.75f);
	EXPECT_EQ(Buffer.Vertices.Color0[0], video::SColor(255, 1, 2, 3));
}

TEST_F(BatchBufferTest, TextureCoordinatesGoThroughTheMatrixOfTheMaterialGiven)
{
	// The driver's texture transform scales u by 2 and moves v by 0.5; the other material's layer scales v
	// by 3 and takes u into v' (M[1]); no material means no transform.
	Buffer.commitMaterialChanges(0x15);
	core::matrix4 driverTexture;
	driverTexture[0] = 2.f;
	driverTexture[9] = 0.5f;
	driverTexture.setDefinitelyIdentityMatrix(false);
	Driver.setTransform(video::ETS_TEXTURE_0, driverTexture);
	video::SMaterial other;
	core::matrix4 layerTexture;
	layerTexture[1] = 1.f;
	layerTexture[5] = 3.f;
	layerTexture.setDefinitelyIdentityMatrix(false);
	other.TextureLayer[0].setTextureMatrix(layerTexture);
	std::vector<video::S3DVertex> vertices = {
	    video::S3DVertex(0.f, 0.f, 0.f, 0.f, 0.f, 1.f, video::SColor(255, 1, 2, 3), 0.25f, 0.125f)};
	// The buffer's own material selects the driver's matrix: u = 0.25 * 2 = 0.5 and v = 0.125 +
	// 0.5 = 0.625. The other material uses its layer matrix: u stays 0.25 and v = 0.25 * 1 + 0.125
	// * 3 = 0.625. The equal v is a coincidence of the numbers; u tells the two apart.
	const struct
	{
		const char* name;
		const video::SMaterial* material;
		f32 u, v;
	} cases[] = {{"own material", &Buffer.Material, 0.5f, 0.625f},
	             {"other material", &other, 0.25f, 0.625f},
	             {"no material", nullptr, 0.25f, 0.125f}};
	Buffer.append(describe(vertices), 0, 1);
	for (const auto& c : cases)
	{
		// Rewrites the one appended vertex in place. Each pass starts again from the source
		// vertex, so transforms do not pile up from case to case.
		Buffer.overwrite(describe(vertices), 0, 1, Buffer.getBuffers().VertexStart, 0xFFFFFFFF, c.material);
		EXPECT_FLOAT_EQ(Buffer.getTCoords(0, 0).X, c.u) << c.name;
		EXPECT_FLOAT_EQ(Buffer.getTCoords(0, 0).Y, c.v) << c.name;
	}
}

TEST_F(BatchBufferTest, QuantisedSourcesAreDecoded)
{
	Buffer.commitMaterialChanges(0x17);
	const core::vector3d<short> positions[1] = {core::vector3d<short>(100, -100, 2)};
	const core::vector3d<c8> normals[1] = {core::vector3d<c8>(0, 127, -127)};
	S3DVertexComponentArrays arrays;
	arrays.PositionType = S3DVertexComponentArrays::ECT_SHORT;
	arrays.PositionS16 = const_cast<core::vector3d<short>*>(positions);
	arrays.PositionStride = sizeof(positions[0]);
	arrays.PositionScale = core::vector3df(0.5f, 0.5f, 0.5f);
	arrays.PositionOffset = core::vector3df(1.f, 1.f, 1.f);
	arrays.NormalType = S3DVertexComponentArrays::ECT_BYTE;
	arrays.NormalS8 = const_cast<core::vector3d<c8>*>(normals);
	arrays.NormalStride = sizeof(normals[0]);
	// Positions decode as value * scale + offset: 100 * 0.5 + 1 = 51, -100 * 0.5 + 1 = -49 and 2 *
	// 0.5 + 1 = 2. Colours and texture coordinates are left null although mask 0x17 has room for
	// them, so append must accept a source without them.
	Buffer.append(arrays, 0, 1);
	EXPECT_EQ(Buffer.getPosition(0), core::vector3df(51.f, -49.f, 2.f));
	// Byte normals are divided by 127. Read as unsigned, -127 would be 129 and come out positive.
	EXPECT_NEAR(Buffer.getNormal(0).Y, 1.f, 1e-6f);
	EXPECT_NEAR(Buffer.getNormal(0).Z, -1.f, 1e-6f) << "byte normals are signed";
}

TEST_F(BatchBufferTest, MissingColoursTakeTheDiffuseColourAndSwitchToVertexColours)
{
	Buffer.Material.setFlag(video::EMF_LIGHTING, true);
	Buffer.Material.setDiffuseColor(video::SColor(255, 9, 8, 7));
	Buffer.Material.setFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR, false);
	ASSERT_FALSE(Buffer.Material.getFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR));
	Buffer.commitMaterialChanges(0x07);
	std::vector<video::S3DVertex> vertices(2);
	S3DVertexComponentArrays arrays = describe(vertices);
	// Takes the colours away from the source while mask 0x07 still reserves room for them, so
	// append has to find a colour elsewhere.
	arrays.Color0 = nullptr;
	Buffer.append(arrays, 0, 2);
	EXPECT_EQ(Buffer.Vertices.Color0[0], video::SColor(255, 9, 8, 7));
	// The diffuse colour now sits in the vertices, so the material must read its colour from
	// there; this is also what lets it share a batch with other diffuse colours.
	EXPECT_TRUE(Buffer.Material.getFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR));
	EXPECT_TRUE(Buffer.Material.isDiffuseBatchable());
}

TEST_F(BatchBufferTest, BoxesOfRanges)
{
	std::vector<video::S3DVertex> vertices(3);
	vertices[0].Pos.set(1.f, 2.f, 3.f);
	vertices[1].Pos.set(-1.f, 5.f, 0.f);
	// Lies far outside the first range asked for, so including one vertex too many would show at
	// once.
	vertices[2].Pos.set(100.f, 100.f, 100.f);
	Buffer.append(describe(vertices), 0, 3);
	core::aabbox3df box;
	Buffer.getBoundingBox(0, 2, box);
	EXPECT_EQ(box.MinEdge, core::vector3df(-1.f, 2.f, 0.f));
	EXPECT_EQ(box.MaxEdge, core::vector3df(1.f, 5.f, 3.f));
	// A range beyond the three vertices gives a box of zeros, which replaces the earlier result.
	Buffer.getBoundingBox(5, 5, box);
	EXPECT_EQ(box.MinEdge, core::vector3df(0.f, 0.f, 0.f));
	EXPECT_EQ(box.MaxEdge, core::vector3df(0.f, 0.f, 0.f));
	// A buffer with no vertices at all behaves differently: it leaves the caller's box as it was.
	CBatchBuffer empty(&Driver);
	core::aabbox3df untouched(core::vector3df(7.f, 7.f, 7.f));
	empty.getBoundingBox(0, 3, untouched);
	EXPECT_EQ(untouched.MinEdge, core::vector3df(7.f, 7.f, 7.f));
}

TEST_F(BatchBufferTest, CopyIsTrimmedToTheDataInUse)
{
	// The copy lays itself out by its material, as the driver lays out its dynamic batch.
	Buffer.Material.setFlag(video::EMF_LIGHTING, false);
	Buffer.commitMaterialChanges(0x05);
	std::vector<video::S3DVertex> vertices(4);
	vertices[3].Pos.set(4.f, 5.f, 6.f);
	const u16 triangles[6] = {0, 1, 2, 2, 1, 3};
	// The triangles go in while the vertex count is still 0, so they keep their values. Appended
	// after the vertices they would be rebased to 4 and up.
	Buffer.append(triangles, 0, 2, EPT_TRIANGLES);
	Buffer.append(describe(vertices), 0, 4);
	CBatchBuffer copy(&Buffer);
	EXPECT_EQ(copy.getVertexCount(), 4u);
	EXPECT_EQ(copy.getIndexCount(), 6u);
	// The source has room for 4096 bytes and uses 4 * 16 = 64; the copy allocates just what is
	// used.
	EXPECT_EQ(copy.getFreeVertexBytes(), 0u);
	EXPECT_EQ(copy.getFreeIndexCount(), 0u);
	EXPECT_EQ(copy.getPosition(3), core::vector3df(4.f, 5.f, 6.f));
	EXPECT_EQ(copy.getIndices()[5], 3);
}

TEST_F(BatchBufferTest, CopyLaysItselfOutByItsMaterial)
{
	// The renderers ask for 0x15 (0x35 for two layers); lighting adds normals and drops the colours of a
	// material whose diffuse colour the vertices cannot carry (its own diffuse colour, no per-vertex colour);
	// texture sets without a texture go.
	test::FakeTexture* texture = new test::FakeTexture();
	// Each mask is the renderer's with bits added or removed: 0x15 plus normals 0x02 is 0x17, and
	// without colours 0x04 it is 0x13, or 12 + 12 + 8 = 32 bytes. With only the second layer
	// textured, 0x35 loses 0x10 and becomes 0x25.
	const struct
	{
		const char* name;
		video::E_MATERIAL_TYPE type;
		bool lighting, diffuseDiffers, layer0, layer1;
		u32 mask, size;
	} cases[] = {
	    {"lit", video::EMT_SOLID, true, false, true, false, 0x17, 36},
	    {"lit, own diffuse colour", video::EMT_SOLID, true, true, true, false, 0x13, 32},
	    {"unlit, own diffuse colour", video::EMT_SOLID, false, true, true, false, 0x15, 24},
	    {"untextured", video::EMT_SOLID, false, false, false, false, 0x05, 16},
	    {"two layers", video::EMT_SOLID_2_LAYER, false, false, true, true, 0x35, 32},
	    {"second layer only", video::EMT_SOLID_2_LAYER, false, false, false, true, 0x25, 24},
	};
	for (const auto& c : cases)
	{
		// The source holds no vertices and never commits a mask, so the copy's layout can come
		// only from the material and its renderer.
		CBatchBuffer source(&Driver);
		source.Material.MaterialType = c.type;
		source.Material.setFlag(video::EMF_LIGHTING, c.lighting);
		if (c.diffuseDiffers)
		{
			source.Material.setFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR, false);
			source.Material.setDiffuseColor(video::SColor(255, 10, 20, 30));
		}
		source.Material.setTexture(0, c.layer0 ? texture : nullptr);
		source.Material.setTexture(1, c.layer1 ? texture : nullptr);
		CBatchBuffer copy(&source);
		EXPECT_EQ(copy.getVertexAttributeMask(), c.mask) << c.name;
		EXPECT_EQ(copy.getVertexSize(), c.size) << c.name;
	}
	// Dropped only after the loop, when the buffers whose materials point at the texture are gone.
	texture->drop();
}

TEST_F(BatchBufferTest, QuantisedLayoutKeepsPositionsWithinTheirStep)
{
	Buffer.commitMaterialChanges(0x17);
	std::vector<video::S3DVertex> vertices(3);
	// X and Y each span 4 units, which 16 bits divide into steps of about 0.00006, well within the
	// tolerance of 1e-3. Z is 5 throughout, so it has no extent to scale and its value must come
	// from the offset alone.
	vertices[0] = video::S3DVertex(-2.f, 0.f, 5.f, 0.f, 1.f, 0.f, video::SColor(255, 1, 2, 3), 0.f, 0.f);
	vertices[1] = video::S3DVertex(2.f, 4.f, 5.f, 1.f, 0.f, 0.f, video::SColor(255, 4, 5, 6), 1.f, 0.5f);
	vertices[2] = video::S3DVertex(0.f, 1.f, 5.f, 0.f, 0.f, 1.f, video::SColor(255, 7, 8, 9), 0.5f, 1.f);
	Buffer.append(describe(vertices), 0, 3);
	// The flags choose byte normals and short positions. The components listed below add up to 18
	// bytes, and padding brings the vertex to 20.
	Buffer.quantizeComponents(false, true);
	EXPECT_EQ(Buffer.getVertexCount(), 3u);
	// 6 position bytes, 4 normal bytes, 4 colour bytes, 4 texture bytes.
	EXPECT_EQ(Buffer.getVertexSize(), 20u);
	const S3DVertexComponentArrays& q = Buffer.Vertices;
	ASSERT_EQ(q.PositionType, S3DVertexComponentArrays::ECT_SHORT);
	for (u32 v = 0; v < 3; ++v)
	{
		// Strides count bytes, so the step to vertex v is taken on a byte pointer before the cast
		// to the component type.
		const auto* p = reinterpret_cast<const core::vector3d<short>*>(reinterpret_cast<const u8*>(q.Position) +
		                                                                v * q.PositionStride);
		EXPECT_NEAR(p->X * q.PositionScale.X + q.PositionOffset.X, vertices[v].Pos.X, 1e-3f);
		EXPECT_NEAR(p->Y * q.PositionScale.Y + q.PositionOffset.Y, vertices[v].Pos.Y, 1e-3f);
		EXPECT_EQ(p->Z, 0) << "an axis without extent stores 0";
		EXPECT_FLOAT_EQ(p->Z * q.PositionScale.Z + q.PositionOffset.Z, 5.f);
		const auto* c = reinterpret_cast<const u8*>(q.Color0) + v * q.Color0Stride;
		// Quantised colours are stored with red in the first byte, so they are read byte by byte
		// and not as an SColor.
		EXPECT_EQ(c[0], vertices[v].Color.getRed());
	}
	// One stride on is the second vertex, whose normal X of 1 becomes 127.
	const auto* n = reinterpret_cast<const c8*>(q.Normal) + q.NormalStride;
	EXPECT_EQ(n[0], 127);
	core::aabbox3df box;
	// The box is in decoded units, so getBoundingBox has to apply the scale and offset to the
	// stored shorts.
	Buffer.getBoundingBox(0, 3, box);
	EXPECT_NEAR(box.MinEdge.X, -2.f, 1e-3f);
	EXPECT_NEAR(box.MaxEdge.Y, 4.f, 1e-3f);
}

TEST_F(BatchBufferTest, QuantisedNormalsAndTextureCoordinatesByChoice)
{
	// Short positions and normals pack as 6 + 6 + 4 + 4 = 20. With float positions it is 12 + 6 +
	// 2 of padding + 4 + 4 = 28, and with byte normals 12 + 4 + 4 + 4 = 24.
	const struct
	{
		bool shortNormals, shortPositions;
		u32 size;
	} cases[] = {{true, true, 20}, {true, false, 28}, {false, false, 24}};
	for (const auto& c : cases)
	{
		// Quantising changes the layout of the buffer it is called on, so each case starts with a
		// new one.
		CBatchBuffer buffer(&Driver);
		buffer.setVertexBuffer(nullptr, 4096, true, false);
		buffer.commitMaterialChanges(0x17);
		std::vector<video::S3DVertex> vertices = {
		    video::S3DVertex(0.f, 0.f, 0.f, 1.f, 0.f, 0.f, video::SColor(255, 1, 2, 3), -1.f, 0.25f),
		    video::S3DVertex(1.f, 2.f, 3.f, 0.f, -1.f, 0.f, video::SColor(255, 4, 5, 6), 3.f, 0.75f),
		    video::S3DVertex(0.5f, 1.f, 2.f, 0.f, 0.f, 1.f, video::SColor(255, 7, 8, 9), 0.5f, 0.5f)};
		buffer.append(describe(vertices), 0, 3);
		buffer.quantizeComponents(c.shortNormals, c.shortPositions);
		const S3DVertexComponentArrays& q = buffer.Vertices;
		EXPECT_EQ(buffer.getVertexSize(), c.size) << c.shortNormals << c.shortPositions;
		EXPECT_EQ(q.PositionType, c.shortPositions ? S3DVertexComponentArrays::ECT_SHORT : S3DVertexComponentArrays::ECT_FLOAT);
		ASSERT_EQ(q.NormalType, c.shortNormals ? S3DVertexComponentArrays::ECT_SHORT : S3DVertexComponentArrays::ECT_BYTE);
		const u8* second = reinterpret_cast<const u8*>(q.Normal) + q.NormalStride;
		// The second normal has Y = -1, which maps to the negative of the largest value, -32767 or
		// -127, and not to the type's minimum.
		if (c.shortNormals)
			EXPECT_EQ(reinterpret_cast<const core::vector3d<short>*>(second)->Y, -32767);
		else
			EXPECT_EQ(static_cast<s8>(second[1]), -127);
		const auto& set = q.TexCoord[0];
		ASSERT_EQ(set.Type, S3DVertexComponentArrays::ECT_SHORT);
		for (u32 v = 0; v < 3; ++v)
		{
			const auto* t = reinterpret_cast<const core::vector2d<short>*>(reinterpret_cast<const u8*>(set.Coord) +
			                                                                v * set.Stride);
			// U runs from -1 to 3, outside 0 to 1, so it can be restored only with the set's own
			// scale and offset. A range of 4 gives steps of about 0.00006, just under the
			// tolerance.
			EXPECT_NEAR(t->X * set.Scale.X + set.Offset.X, vertices[v].TCoords.X, 1e-4f);
			EXPECT_NEAR(t->Y * set.Scale.Y + set.Offset.Y, vertices[v].TCoords.Y, 1e-4f);
		}
	}
}

TEST_F(BatchBufferTest, ForeignStorageKeepsLayoutWhenAsked)
{
	Buffer.commitMaterialChanges(0x15);
	std::vector<video::S3DVertex> vertices(2);
	vertices[1].Pos.set(1.f, 2.f, 3.f);
	Buffer.append(describe(vertices), 0, 2);
	std::vector<u8> other(Buffer.getVertexCount() * Buffer.getVertexSize());
	// The bytes must be in place before the switch, in the layout the buffer has now, because
	// setVertexBuffer is asked to keep count and layout.
	memcpy(other.data(), Buffer.getBuffers().VertexStart, other.size());
	// The third argument false leaves the memory with the caller. The component pointers move to
	// the new block, so the colour is found 12 bytes into it.
	Buffer.setVertexBuffer(other.data(), static_cast<u32>(other.size()), false, true);
	EXPECT_EQ(Buffer.getVertexCount(), 2u);
	EXPECT_EQ(Buffer.getPosition(1), core::vector3df(1.f, 2.f, 3.f));
	EXPECT_EQ(static_cast<void*>(Buffer.Vertices.Color0), static_cast<void*>(other.data() + 12));
	// Detaches the buffer from the vector, which is destroyed before the fixture's Buffer, and
	// resets the vertex count.
	Buffer.setVertexBuffer(nullptr, 0, false, false);
	EXPECT_EQ(Buffer.getVertexCount(), 0u);
}

TEST_F(BatchBufferTest, OwnedStorageOfTheSameCapacityIsKeptAsItIs)
{
	Buffer.commitMaterialChanges(0x15);
	std::vector<video::S3DVertex> vertices(2);
	vertices[1].Pos.set(1.f, 2.f, 3.f);
	Buffer.append(describe(vertices), 0, 2);
	const u8* storage = Buffer.getBuffers().VertexStart;
	// Asks for the same 4096 bytes the fixture allocated. The block is reused, so pointers into it
	// and the vertices stay valid.
	Buffer.setVertexBuffer(nullptr, 4096, true, true);
	EXPECT_EQ(Buffer.getBuffers().VertexStart, storage);
	EXPECT_EQ(Buffer.getVertexCount(), 2u);
	EXPECT_EQ(Buffer.getPosition(1), core::vector3df(1.f, 2.f, 3.f));
}
} // namespace
} // namespace scene
} // namespace zaz
