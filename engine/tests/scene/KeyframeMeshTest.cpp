// MD2 and MD3 keyframe meshes read from written files: frame loops, blends between key frames, the axes
// of the files, tags, and the files they refuse.
#include "../LogCapture.h"
#include "CAnimatedMeshMD2.h"
#include "CAnimatedMeshMD3.h"
#include "CMD2MeshFileLoader.h"
#include "CMD3MeshFileLoader.h"
#include "ModelFileSupport.h"
#include "fixtures/MD2FileWriter.h"
#include "fixtures/MD3FileWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using fixtures::MD2Model;
using fixtures::MD3Model;

//! Where vertex 0 of md2Model stands along x in key frame k.
f32 md2X(s32 k) { return static_cast<f32>((10 * k) % 250); }

//! One triangle whose vertex 0 stands at x = md2X(k) in key frame k (file axes: x, y, z = md2X(k), 2, 3).
MD2Model md2Model(const std::vector<std::string>& frameNames)
{
	MD2Model model;
	model.skinWidth = 4;
	model.skinHeight = 8;
	// These are pixel positions on the 4 by 8 skin, one for each corner of the triangle.
	model.texcoords = {{{0, 0}}, {{1, 3}}, {{3, 7}}};
	model.triangles = {{{{0, 1, 2}}, {{0, 1, 2}}}};
	for (size_t k = 0; k < frameNames.size(); ++k)
	{
		MD2Model::Frame frame;
		frame.name = frameNames[k];
		// MD2 stores positions as bytes, and the remainder by 250 in md2X keeps x within that
		// range. Key frame 45 stands at 450 - 250 = 200, so positions repeat every 25 key frames.
		const uint8_t x = static_cast<uint8_t>(md2X(static_cast<s32>(k)));
		// The fourth number picks the vertex normal from the table. 0 and 5 are entries of it,
		// while 200 lies past its end for the test of the fallback. Only vertex 0 moves between
		// key frames.
		frame.vertices = {{x, 2, 3, 0}, {1, 0, 0, 5}, {0, 1, 0, 200}};
		model.frames.push_back(frame);
	}
	return model;
}

class MD2Mesh : public ::testing::Test
{
protected:
	scene::CAnimatedMeshMD2* load(const MD2Model& model) { return load(fixtures::writeMD2(model)); }
	scene::CAnimatedMeshMD2* load(const std::vector<uint8_t>& bytes)
	{
		return static_cast<scene::CAnimatedMeshMD2*>(loadWith(Loader, bytes, "model.md2"));
	}
	// The defaults of -1 ask for no particular loop, so the frame is taken over the whole model.
	f32 vertex0X(scene::CAnimatedMeshMD2* mesh, s32 frame, s32 start = -1, s32 end = -1)
	{
		return mesh->getMesh(frame, 255, start, end)->getMeshBuffer(0)->getPosition(0).X;
	}

	LogCapture Log;
	scene::CMD2MeshFileLoader Loader;
};

TEST_F(MD2Mesh, StandardAnimationsCountQuarterFramesOnA199FrameModel)
{
	scene::CAnimatedMeshMD2* mesh = load(md2Model(std::vector<std::string>(199, "frame")));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), scene::EAMT_MD2);
	// Each key frame counts as four quarter frames, so 199 of them make 796.
	EXPECT_EQ(mesh->getFrameCount(), 796u);
	// First and last key frame and key frames per second of the standard animations, in type order.
	const s32 table[scene::EMAT_COUNT][3] = {
	    {0, 39, 9},     {40, 45, 10},   {46, 53, 10},   {54, 57, 7},    {58, 61, 7},   {62, 65, 7},   {66, 71, 7},
	    {72, 83, 7},    {84, 94, 7},    {95, 111, 10},  {112, 122, 7},  {123, 134, 6}, {135, 153, 10}, {154, 159, 7},
	    {160, 168, 10}, {169, 172, 7},  {173, 177, 5},  {178, 183, 7},  {184, 189, 7}, {190, 197, 7}, {198, 198, 5},
	};
	for (s32 type = 0; type < scene::EMAT_COUNT; ++type)
	{
		s32 begin = -1, end = -1, fps = -1;
		mesh->getFrameLoop(scene::EMD2_ANIMATION_TYPE(type), begin, end, fps);
		// A range covers all four quarters of its last key frame. The run from 40 to 45 therefore
		// goes from 160 to 183, and its 10 key frames per second become 40.
		EXPECT_EQ(begin, table[type][0] * 4) << type;
		EXPECT_EQ(end, table[type][1] * 4 + 3) << type;
		EXPECT_EQ(fps, table[type][2] * 4) << type;
	}
	// The table has 21 types, so 21 is the first value past it and -1 lies just below it.
	for (s32 outside : {21, -1})
	{
		s32 begin = 1, end = 2, fps = 3;
		mesh->getFrameLoop(scene::EMD2_ANIMATION_TYPE(outside), begin, end, fps);
		EXPECT_EQ(begin + end + fps, 6) << "left untouched";
	}
	// The last key frame of the run blends toward its first: frame 181 is a quarter from 45 to 40.
	s32 begin, end, fps;
	mesh->getFrameLoop(scene::EMAT_RUN, begin, end, fps);
	// Frame 181 is 45 * 4 + 1. Key frame 45 stands at 200 and key frame 40 at 150, so the expected
	// x is 200 - 12.5 = 187.5.
	EXPECT_FLOAT_EQ(vertex0X(mesh, 181, begin, end), md2X(45) + 0.25f * (md2X(40) - md2X(45)));
	mesh->drop();
}

TEST_F(MD2Mesh, FrameNamesMakeNamedRanges)
{
	scene::CAnimatedMeshMD2* mesh = load(md2Model({"run1", "run2", "run3", "stand01", "", "stand02", "7up", "run4"}));
	ASSERT_NE(mesh, nullptr);
	// Neighbouring key frames belong together while the part of their names before the first digit
	// is the same. run4 comes after other names, so it opens a second run range instead of
	// extending the first.
	ASSERT_EQ(mesh->getAnimationCount(), 4);
	const char* names[] = {"run", "stand", "", "run"};
	for (s32 i = 0; i < 4; ++i)
		EXPECT_STREQ(mesh->getAnimationName(i), names[i]);
	EXPECT_EQ(mesh->getAnimationName(4), nullptr);
	EXPECT_EQ(mesh->getAnimationName(-1), nullptr);
	s32 begin, end, fps;
	ASSERT_TRUE(mesh->getFrameLoop("run", begin, end, fps));
	EXPECT_EQ(begin, 0) << "the first of the two runs";
	EXPECT_EQ(end, 11);
	EXPECT_EQ(fps, 28);
	ASSERT_TRUE(mesh->getFrameLoop("stand", begin, end, fps));
	EXPECT_EQ(begin, 12) << "a nameless frame neither starts nor ends a range";
	// The range starts at key frame 3 and stand02 adds one to its length, so it covers key frames
	// 3 and 4, quarter frames 12 to 19, even though stand02 itself is key frame 5.
	EXPECT_EQ(end, 4 * 4 + 3) << "the range grows by the one frame named for it";
	EXPECT_FALSE(mesh->getFrameLoop("walk", begin, end, fps));
	EXPECT_FALSE(mesh->getFrameLoop(static_cast<const c8*>(nullptr), begin, end, fps));
	mesh->drop();
}

TEST_F(MD2Mesh, QuarterFramesBlendTwoKeyFramesWithinTheLoop)
{
	// The key frames stand at 0, 10 and 20 and give 12 quarter frames. Frame 11 is key frame 2
	// plus three quarters: in the loop 0 to 11 that is 20 + 0.75 * (0 - 20) = 5. Frame 13 wraps to
	// 1, a quarter of the way from 0 to 10.
	scene::CAnimatedMeshMD2* mesh = load(md2Model({"a", "a", "a"}));
	ASSERT_NE(mesh, nullptr);
	struct Case
	{
		s32 frame, start, end;
		f32 x;
	} cases[] = {
	    {5, -1, -1, 12.5f},  // key 1 and a quarter toward key 2
	    {11, 0, 11, 5.0f},   // the loop's last key frame blends toward its first
	    {11, -1, -1, 20.0f}, // the model's last key frame blends with itself
	    {13, -1, -1, 2.5f},  // past the frame count: wrapped
	    {9, 4, 4, 20.0f},    // equal loop bounds show the frame's key frame
	    {12, 0, 20, 20.0f},  // a frame at the frame count is not wrapped: the last key frame
	    {12, 40, 40, 20.0f}, // a key frame the model lacks shows its last one
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(vertex0X(mesh, c.frame, c.start, c.end), c.x) << c.frame << " " << c.start << " " << c.end;
	mesh->getMesh(5);
	// The boxes of key frames 1 and 2 end at x = 10 and 20, so a quarter of the way between them
	// is 12.5.
	EXPECT_FLOAT_EQ(mesh->getBoundingBox().MaxEdge.X, 12.5f) << "the box blends with the frames";
	mesh->drop();
}

TEST_F(MD2Mesh, FileAxesBecomeTheEnginesAndCornersKeepTheirCoordinates)
{
	MD2Model model = md2Model({"a", "b"});
	// Only key frame 0 gets its own scale and offset; key frame 1 keeps the defaults and still
	// stands at (10, 2, 3) in file axes.
	model.frames[0].scale = {{2, 3, 4}};
	model.frames[0].translate = {{1, 1, 1}};
	scene::CAnimatedMeshMD2* mesh = load(model);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(10, 3, 2)) << "key frame 1 and the origin";
	scene::IMeshBuffer* buffer = mesh->getMesh(0)->getMeshBuffer(0);
	// File (x, y, z) = (0, 2, 3) scaled and moved is (1, 7, 13); the engine's axes are (x, z, y).
	EXPECT_EQ(buffer->getPosition(0), core::vector3df(1, 13, 7));
	// Normals change axes like positions: table entry 0 is (-0.525731, 0, 0.850651) in the file's
	// order and comes out with its last two values exchanged.
	EXPECT_EQ(buffer->getNormal(0), core::vector3df(-0.525731f, 0.850651f, 0));
	EXPECT_EQ(buffer->getNormal(2), core::vector3df(0, 1, 0)) << "an index past the normal table points up";
	// Half a pixel is added before the division, so the pixel position (1, 3) becomes (1.5 / 4,
	// 3.5 / 8), the middle of that pixel.
	EXPECT_EQ(buffer->getTCoords(1, 0), core::vector2df(1.5f / 4, 3.5f / 8));
	EXPECT_EQ(buffer->getIndexCount(), 3u);
	mesh->drop();
}

TEST_F(MD2Mesh, ASkinSizeOfZeroLeavesTheCoordinatesUnscaled)
{
	MD2Model model = md2Model({"a"});
	model.skinWidth = 0;
	model.skinHeight = 0;
	scene::CAnimatedMeshMD2* mesh = load(model);
	ASSERT_NE(mesh, nullptr);
	// Dividing by a skin size of 0 would give infinite coordinates. The division is left out and
	// the half pixel offset stays.
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getTCoords(1, 0), core::vector2df(1.5f, 3.5f));
	mesh->drop();
}

TEST(Q2VertexNormals, AreDistinctUnitVectorsStartingWithTheFirstPublishedOne)
{
	EXPECT_EQ(core::vector3df(scene::Q2_VERTEX_NORMAL_TABLE[0][0], scene::Q2_VERTEX_NORMAL_TABLE[0][1],
	                          scene::Q2_VERTEX_NORMAL_TABLE[0][2]),
	          core::vector3df(-0.525731f, 0, 0.850651f));
	for (u32 i = 0; i < scene::Q2_VERTEX_NORMAL_COUNT; ++i)
	{
		const core::vector3df n(scene::Q2_VERTEX_NORMAL_TABLE[i][0], scene::Q2_VERTEX_NORMAL_TABLE[i][1],
		                        scene::Q2_VERTEX_NORMAL_TABLE[i][2]);
		EXPECT_NEAR(n.getLength(), 1.0f, 1e-5f) << i;
		// Comparing each entry with all earlier ones covers every pair once. The tolerance also
		// catches a repeated entry that differs only by rounding.
		for (u32 k = 0; k < i; ++k)
			EXPECT_FALSE(n.equals(core::vector3df(scene::Q2_VERTEX_NORMAL_TABLE[k][0], scene::Q2_VERTEX_NORMAL_TABLE[k][1],
			                                      scene::Q2_VERTEX_NORMAL_TABLE[k][2]),
			                      1e-4f))
			    << i << " repeats " << k;
	}
}

TEST_F(MD2Mesh, DamagedFilesAreRefusedWithTheirReason)
{
	// Overwrites four bytes of a well-formed file with a little-endian number, so each case
	// differs from a loadable file in a single field. The shift works on the unsigned value, which
	// turns -1 into four bytes of 0xFF.
	auto patched = [](MD2Model model, size_t offset, int32_t value) {
		std::vector<uint8_t> bytes = fixtures::writeMD2(model);
		for (int i = 0; i < 4; ++i)
			bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
		return bytes;
	};
	const MD2Model good = md2Model({"a", "b"});
	MD2Model noTexcoords = good;
	noTexcoords.texcoords.clear();
	MD2Model noTriangles = good;
	noTriangles.triangles.clear();
	MD2Model badCorner = good;
	// The model has vertices 0 to 2, so 3 is the smallest index that must be refused.
	badCorner.triangles[0].vertices[2] = 3;
	std::vector<uint8_t> truncated = fixtures::writeMD2(good);
	// One byte is enough, because the frames stand at the end of the file and the last of them is
	// no longer complete.
	truncated.resize(truncated.size() - 1);
	std::vector<uint8_t> shortHeader = fixtures::writeMD2(good);
	// 40 bytes end just before the frame count, which starts at offset 40, so the header cannot be
	// read in full.
	shortHeader.resize(40);
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		const char* message;
	} cases[] = {
	    {"version 7", patched(good, 4, 7), "MD2 Loader: Wrong file header"},
	    {"short header", shortHeader, "MD2 Loader: Wrong file header"},
	    {"no texture coordinates", fixtures::writeMD2(noTexcoords), "MD2 Loader: Error reading TextureCoords."},
	    {"no triangles", fixtures::writeMD2(noTriangles), "MD2 Loader: Error reading triangles."},
	    {"a negative frame count", patched(good, 40, -1), "MD2 Loader: Negative frame count."},
	    {"frame size beyond the frame buffer", patched(good, 16, 8324), "MD2 Loader: Frame size too large."},
	    {"vertices beyond their frame", patched(good, 24, 5), "MD2 Loader: Frame vertices do not fit their frame."},
	    {"frames cut short", truncated, "MD2 Loader: Frames reach past the end of the file."},
	    {"corner naming a missing vertex", fixtures::writeMD2(badCorner), "MD2 Loader: A triangle names a vertex"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Log.Lines.clear();
		EXPECT_EQ(load(c.bytes), nullptr);
		// Exactly one line means that loading stops at the first problem. Lines from the case
		// before were cleared, so the message belongs to this one.
		ASSERT_EQ(Log.Lines.size(), 1u);
		// rfind with position 0 can match only at the very start, so this tests the beginning of
		// the message and leaves the file name after it to the next check.
		EXPECT_EQ(Log.Lines[0].rfind(c.message, 0), 0u) << Log.Lines[0];
		EXPECT_NE(Log.Lines[0].find("model.md2"), std::string::npos) << "names the file";
	}
	EXPECT_EQ(Loader.createMesh(nullptr), nullptr);
}

TEST_F(MD2Mesh, AModelWithoutKeyFramesLoadsAndShowsNothing)
{
	std::vector<uint8_t> bytes = fixtures::writeMD2(md2Model({"a", "b"}));
	// Only the header's frame count is set to 0; the frame data stays in the file. A count of 0 is
	// accepted, in contrast to the negative one refused above.
	for (int i = 0; i < 4; ++i)
		bytes[40 + i] = 0;
	scene::CAnimatedMeshMD2* mesh = load(bytes);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getFrameCount(), 0u);
	EXPECT_EQ(mesh->getAnimationCount(), 0);
	scene::IMesh* shown = mesh->getMesh(0);
	// With no key frames there is nothing to blend, so the mesh returns itself with an empty
	// buffer. Callers thus get a mesh they can use and not a null pointer.
	ASSERT_EQ(shown, static_cast<scene::IMesh*>(mesh));
	EXPECT_EQ(shown->getMeshBuffer(0)->getVertexCount(), 0u);
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	mesh->drop();
}

TEST_F(MD2Mesh, MoreCornersThanSixteenBitIndicesReachAreRefused)
{
	MD2Model model = md2Model({"a"});
	// Each corner becomes a vertex of its own, even when triangles repeat the same three. 21845
	// triangles make 65535 corners with 65534 as the last index; one more triangle makes 65538,
	// which u16 indices cannot number.
	model.triangles.assign(65535 / 3, model.triangles[0]);
	scene::CAnimatedMeshMD2* mesh = load(model);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getIndices()[65534], 65534u);
	mesh->drop();
	model.triangles.push_back(model.triangles[0]);
	EXPECT_EQ(load(model), nullptr);
}

TEST(MD2Loader, TakesNamesHoldingTheExtensionAnywhere)
{
	scene::CMD2MeshFileLoader loader;
	// The extension is searched for as plain text, so it may stand in the middle of the name, and
	// upper case does not match.
	EXPECT_TRUE(loader.isALoadableFileExtension("model.md2.bak"));
	EXPECT_FALSE(loader.isALoadableFileExtension("MODEL.MD2"));
	scene::CMD3MeshFileLoader md3;
	EXPECT_TRUE(md3.isALoadableFileExtension("head.md3"));
	EXPECT_FALSE(md3.isALoadableFileExtension("head.md2"));
}

//! One triangle over key frames whose vertex 0 stands at x = k (64 units of 1/64) in key frame k, with
//! one tag per frame moving along x likewise.
MD3Model md3Model(int frames)
{
	MD3Model model;
	model.name = "box";
	model.frameCount = frames;
	model.tagsPerFrame = 1;
	MD3Model::Surface surface;
	surface.name = "body";
	surface.shaders = {"models/box/skin.tga", "models/box/glow.tga"};
	surface.triangles = {{{0, 1, 2}}};
	surface.texcoords = {{{0.25f, 0.5f}}, {{1, 0}}, {{0, 1}}};
	for (int k = 0; k < frames; ++k)
	{
		// Positions are whole numbers in steps of 1/64, so (64 k, 128, 192) is (k, 2, 3) in file
		// axes. The second pair holds the two normal angles.
		surface.vertices.push_back({{{static_cast<int16_t>(64 * k), 128, 192}}, {{0, 0}}});
		surface.vertices.push_back({{{64, 0, 0}}, {{64, 0}}});
		surface.vertices.push_back({{{0, 64, 0}}, {{64, 64}}});
		MD3Model::Tag tag;
		tag.name = "tag_head";
		// A tag's origin is stored as floats and is not scaled by 64. After the exchange of axes
		// it reads (k, 6, 5).
		tag.origin = {{static_cast<float>(k), 5, 6}};
		model.tags.push_back(tag);
	}
	model.surfaces.push_back(surface);
	return model;
}

class MD3Mesh : public ::testing::Test
{
protected:
	scene::CAnimatedMeshMD3* load(const MD3Model& model) { return load(fixtures::writeMD3(model)); }
	scene::CAnimatedMeshMD3* load(const std::vector<uint8_t>& bytes)
	{
		return static_cast<scene::CAnimatedMeshMD3*>(loadWith(Loader, bytes, "model.md3"));
	}
	// The default start is 0 and not -1 because a new mesh treats the request (-1, 255, -1, -1) as
	// already answered and would return an unbuilt blend. An end of -1 means the model's last
	// frame.
	f32 vertex0X(scene::CAnimatedMeshMD3* mesh, s32 frame, s32 start = 0, s32 end = -1)
	{
		return mesh->getMesh(frame, 255, start, end)->getMeshBuffer(0)->getPosition(0).X;
	}

	LogCapture Log;
	scene::CMD3MeshFileLoader Loader;
};

TEST_F(MD3Mesh, SurfacesShadersAndTagsAreReadInTheEnginesAxes)
{
	scene::CAnimatedMeshMD3* mesh = load(md3Model(2));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), scene::EAMT_MD3);
	EXPECT_EQ(mesh->getMeshBufferCount(), 0u) << "the blended mesh holds the buffers";
	const scene::SMD3Mesh* source = mesh->getOriginalMesh();
	ASSERT_EQ(source->Buffers.size(), 1u);
	EXPECT_EQ(source->Buffers[0]->ShaderNames.size(), 2u);
	EXPECT_STREQ(source->Buffers[0]->ShaderNames[1].c_str(), "models/box/glow.tga");
	EXPECT_STREQ(source->SourceName.c_str(), "model.md3");
	// The animated mesh has no real box until getMesh has built a blend, so a caller that needs
	// bounds must ask for a frame first.
	EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(-1, -1, -1)) << "no blend built yet";

	scene::IMesh* blended = mesh->getMesh(0);
	ASSERT_EQ(blended->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* buffer = blended->getMeshBuffer(0);
	EXPECT_EQ(buffer->getPosition(0), core::vector3df(0, 3, 2)) << "file (0, 2, 3) with y and z exchanged";
	EXPECT_EQ(buffer->getNormal(0), core::vector3df(0, 1, 0)) << "angles 0, 0 point along file z";
	// 64 steps come to about 1.577 radians, slightly more than a quarter turn. The normal
	// therefore lies almost along x with a small negative y, and comparing it with exactly (1, 0,
	// 0) would not be right.
	const f32 a = 64 * 0.024639944f;
	EXPECT_TRUE(buffer->getNormal(1).equals(core::vector3df(std::sin(a), std::cos(a), 0)));
	EXPECT_EQ(buffer->getTCoords(0, 0), core::vector2df(0.25f, 0.5f));
	EXPECT_EQ(buffer->getIndexCount(), 3u);
	EXPECT_EQ(blended->getBoundingBox().MaxEdge, core::vector3df(1, 3, 2));

	scene::SMD3QuaterionTagList* tags = mesh->getTagList(0, 255, 0, -1);
	ASSERT_EQ(tags->size(), 1u);
	EXPECT_STREQ((*tags)[0].Name.c_str(), "tag_head");
	EXPECT_EQ((*tags)[0].position, core::vector3df(0, 6, 5));
	mesh->drop();
}

TEST_F(MD3Mesh, ATagTurnedAboutTheFilesUpAxisKeepsItsTurn)
{
	MD3Model model = md3Model(1);
	// A quarter turn about file z: x goes to y and y to -x.
	model.tags[0].axes = {{0, 1, 0, -1, 0, 0, 0, 0, 1}};
	scene::CAnimatedMeshMD3* mesh = load(model);
	ASSERT_NE(mesh, nullptr);
	const core::quaternion q = (*mesh->getTagList(0, 255, 0, -1))[0].rotation;
	// The file's axis images with y and z exchanged: x to (0, 0, 1), y (engine z) to (-1, 0, 0), z (engine y) stays.
	EXPECT_TRUE((q * core::vector3df(1, 0, 0)).equals(core::vector3df(0, 0, 1), 1e-5f));
	EXPECT_TRUE((q * core::vector3df(0, 0, 1)).equals(core::vector3df(-1, 0, 0), 1e-5f));
	EXPECT_TRUE((q * core::vector3df(0, 1, 0)).equals(core::vector3df(0, 1, 0), 1e-5f));
	mesh->drop();
}

TEST_F(MD3Mesh, FramesBlendAtTheInterpolationShiftAndStopOrWrapAtTheLoopEnds)
{
	scene::CAnimatedMeshMD3* mesh = load(md3Model(10));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getFrameCount(), 10u);
	EXPECT_FLOAT_EQ(vertex0X(mesh, 3), 3.0f) << "with shift 0 every frame number is a key frame";
	mesh->setInterpolationShift(2, 0);
	// A shift of 2 divides each key frame into 1 << 2 = 4 steps, so 10 key frames give 40 frames.
	EXPECT_EQ(mesh->getFrameCount(), 40u);
	// The blend fraction is ((frame + 2) mod 4) / 4. Frame 23 gives 1/4, so in the wrapping loop 0
	// to 20 key frame 5 moves a quarter toward 0, which is 3.75. Frame 0 gives 1/2, halfway from 5
	// to 2 in the loop 8 to 20, which is 3.5.
	struct Case
	{
		u32 wrap;
		s32 frame, start, end;
		f32 x;
	} cases[] = {
	    {0, 13, 0, -1, 2.75f}, // key frame 2, three quarters toward 3
	    {0, 10, 0, -1, 2.0f},  // key frame k shows unblended at 4 k + 2
	    {0, 0, 8, 20, 2.5f},   // before the loop: its first key frame, blended by the frame's own fraction
	    {0, 39, 0, 20, 5.0f},  // past the loop: its last key frame
	    {0, 60, 0, -1, 9.0f},  // past the model: its last key frame
	    {1, 23, 0, 20, 3.75f}, // wrapping: the loop's last key frame blends toward its first
	    {1, 0, 8, 20, 3.5f},   // wrapping: before the loop, its last key frame toward its first
	    {1, 400, 0, 60, 4.5f}, // a loop end beyond the model: its last key frame toward the first
	};
	for (const Case& c : cases)
	{
		// The shift alone does not cause a rebuild. Neighbouring cases must therefore differ in
		// frame or loop, or the second would show the blend of the first.
		mesh->setInterpolationShift(2, c.wrap);
		EXPECT_FLOAT_EQ(vertex0X(mesh, c.frame, c.start, c.end), c.x) << c.wrap << " " << c.frame << " " << c.start << " " << c.end;
	}
	// Shifting a 32 bit value by 40 is undefined in C++, so the mesh has to limit the shift
	// itself. The call only has to return; its value is not compared.
	mesh->setInterpolationShift(40, 1);
	vertex0X(mesh, 3);
	mesh->drop();
}

TEST_F(MD3Mesh, ARepeatedRequestReturnsThePreviousBlend)
{
	scene::CAnimatedMeshMD3* mesh = load(md3Model(4));
	ASSERT_NE(mesh, nullptr);
	// A blend that had been built would have vertex 0 at (0, 3, 2), so the zero position shows
	// that the buffer was sized but not filled.
	EXPECT_EQ(mesh->getMesh(-1, 255, -1, -1)->getMeshBuffer(0)->getPosition(0), core::vector3df(0, 0, 0))
	    << "the very first request equals the constructed last one: nothing is built";
	EXPECT_FLOAT_EQ(vertex0X(mesh, 2), 2.0f);
	mesh->setInterpolationShift(1, 0);
	EXPECT_FLOAT_EQ(vertex0X(mesh, 2), 2.0f) << "the same request is not rebuilt under the new shift";
	// The tag list does follow the new shift, although the mesh request just before it was
	// answered from the earlier blend.
	EXPECT_FLOAT_EQ(mesh->getTagList(3, 255, 0, -1)->operator[](0).position.X, 1.0f) << "3 is key frame 1 at shift 1";
	mesh->drop();
}

TEST_F(MD3Mesh, DamagedFilesAreRefused)
{
	auto withHeaderField = [](const MD3Model& model, size_t offset, int32_t value) {
		std::vector<uint8_t> bytes = fixtures::writeMD3(model);
		for (int i = 0; i < 4; ++i)
			bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
		return bytes;
	};
	const MD3Model good = md3Model(2);
	MD3Model badIndex = good;
	badIndex.surfaces[0].triangles[0][2] = 3;
	std::vector<uint8_t> wrongId = fixtures::writeMD3(good);
	// This changes the last character of the file's identifier. It is kept apart from the cases
	// below because a foreign identifier is logged as information and not as an error.
	wrongId[3] = '4';
	std::vector<uint8_t> truncated = fixtures::writeMD3(good);
	truncated.resize(truncated.size() - 2);
	// Frame count x tag count x the tag's 112 bytes passes 64 bits: the check must not wrap (found by fuzzing).
	std::vector<uint8_t> tagsPastAnySize = withHeaderField(good, 76, 0x7FFFFFFF);
	// Writes 0x7FFFFFFF in little-endian order over the tag count, next to the frame count set to
	// the same value above.
	for (int i = 0; i < 4; ++i)
		tagsPastAnySize[80 + i] = i == 3 ? 0x7F : 0xFF;
	// The first case sets the frame count to 0. An MD3 file is refused for that, whereas an MD2
	// file without key frames loads.
	const std::vector<uint8_t> cases[] = {
	    withHeaderField(good, 76, 0),     withHeaderField(good, 80, 100000), withHeaderField(good, 84, -1),
	    withHeaderField(good, 96, 1 << 30), withHeaderField(good, 100, 3), fixtures::writeMD3(badIndex), truncated,
	    tagsPastAnySize,
	};
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
	{
		Log.Lines.clear();
		// Lines and levels are filled side by side, so both are cleared; otherwise Levels[0] would
		// still belong to the case before.
		Log.Levels.clear();
		EXPECT_EQ(load(cases[i]), nullptr) << i;
		ASSERT_EQ(Log.Lines.size(), 1u) << i << " " << (Log.Lines.empty() ? "" : Log.Lines[0]);
		EXPECT_EQ(Log.Levels[0], ELL_ERROR) << i;
	}
	Log.Lines.clear();
	Log.Levels.clear();
	EXPECT_EQ(load(wrongId), nullptr);
	EXPECT_EQ(Log.Lines, std::vector<std::string>{"MD3 Loader: invalid header"});
	EXPECT_EQ(Log.Levels[0], ELL_INFORMATION);
	EXPECT_EQ(Loader.createMesh(nullptr), nullptr);
}

TEST_F(MD3Mesh, AModelWithoutSurfacesOrTagsBlendsToNothing)
{
	MD3Model model = md3Model(2);
	model.surfaces.clear();
	model.tags.clear();
	// The count per frame has to go to 0 together with the tags, or the header would announce tags
	// that the file does not hold.
	model.tagsPerFrame = 0;
	scene::CAnimatedMeshMD3* mesh = load(model);
	ASSERT_NE(mesh, nullptr);
	// Unlike an MD2 model without key frames, this one has two frames but no surfaces, so the
	// blended mesh exists and has no buffers at all.
	EXPECT_EQ(mesh->getMesh(1)->getMeshBufferCount(), 0u);
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(mesh->getTagList(1, 255, 0, -1)->size(), 0u);
	mesh->drop();
}
} // namespace
} // namespace test
} // namespace zaz
