// Drawing on the real driver: one mesh buffer drawn four ways, every primitive type, lights, fog and scissors.
#include "GLESDriverTestSupport.h"
#include "CBatchBuffer.h"
#include "CImage.h"
#include "CMeshBuffer.h"
#include "FactoryModelColors.h"
#include "../../LogCapture.h"

#include <cmath>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
// Draws small shapes with the OpenGL ES driver and checks the resulting pixels, recorded GL calls
// and GL state. A typical test sets a material, submits vertices that already lie in clip space,
// ends the picture with frame() and then samples pixels, so frame() has to come before the
// samples. On the 320 x 480 target, x lands on 160 + 160x and y on 240 - 240y from the top: grid
// vertex 0 is at (80, 120), vertex 4 at (160, 240), vertex 8 at (240, 360). A batched draw can
// wait in the driver until the frame ends, so some tests count draw calls before and after that
// point.
const video::SColor White(255, 255, 255, 255);

// GoogleTest builds a new fixture object for each test, so Unlit starts out the same every time;
// tests copy it before adding flags or textures.
class Drawing : public GLESSceneTest
{
protected:
	void SetUp() override
	{
		GLESSceneTest::SetUp();
		// With lighting off, the vertex colours reach the frame unshaded, and a test can expect
		// exact colours without placing a light.
		Unlit.setFlag(video::EMF_LIGHTING, false);
	}

	//! A 3 x 3 grid in clip space: vertex row * 3 + column, row 0 at the top (x and y in -0.5, 0, 0.5).
	//! Faces over it are wound counter-clockwise as seen, so that back-face culling keeps them.
	static std::vector<video::S3DVertex> grid(video::SColor color = White)
	{
		std::vector<video::S3DVertex> vertices;
		for (int row = 0; row < 3; ++row)
			for (int column = 0; column < 3; ++column)
				vertices.emplace_back(-0.5f + 0.5f * column, 0.5f - 0.5f * row, 0.f, 0.f, 0.f, -1.f, color, 0.f, 0.f);
		return vertices;
	}

	//! True when a pixel within one of (x, y) is brighter than the black background.
	bool litNear(int x, int y)
	{
		// Lines and points may be rasterised a pixel away from the computed spot, so the 3 x 3
		// block around it is searched. The sum of the three channels has to pass 60, which keeps a
		// faint trace from counting as lit.
		for (int dy = -1; dy <= 1; ++dy)
			for (int dx = -1; dx <= 1; ++dx)
				if (pixel(x + dx, y + dy).R + pixel(x + dx, y + dy).G + pixel(x + dx, y + dy).B > 60)
					return true;
		return false;
	}

	std::vector<uint8_t> copyFrame()
	{
		// The bytes are copied out so that pictures of several draws can be held side by side. At
		// four bytes a pixel, one frame is 320 * 480 * 4 = 614400 bytes.
		const uint8_t* bytes = frame();
		return std::vector<uint8_t>(bytes, bytes + 320 * 480 * 4);
	}

	video::SMaterial Unlit;
};

// Renders one quad from client memory, from buffer objects, from scaled 16-bit positions and
// through the dynamic batch, then compares the four frames byte for byte. The first frame is the
// reference, so its own pixels are checked separately.
TEST_F(Drawing, OneMeshBufferDrawsTheSameFourWays)
{
	scene::CMeshBuffer<video::S3DVertex> buffer;
	// Corners at multiples of 1/256 so that 16-bit positions hold them exactly.
	const video::SColor colors[4] = {video::SColor(255, 255, 0, 0), video::SColor(255, 0, 255, 0),
	                                 video::SColor(255, 0, 0, 255), video::SColor(255, 255, 255, 0)};
	// On screen the quad spans x 80 to 240 and y 120 to 300. It is not symmetric about the middle,
	// so a vertical flip in one of the ways would show in the comparison.
	const f32 corners[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.25f}, {0.5f, -0.25f}};
	for (int i = 0; i < 4; ++i)
		buffer.Vertices.push_back(
		    video::S3DVertex(corners[i][0], corners[i][1], 0.f, 0.f, 0.f, -1.f, colors[i], 0.f, 0.f));
	for (u16 index : {0, 2, 1, 1, 2, 3})
		buffer.Indices.push_back(index);
	buffer.Material = Unlit;
	std::vector<std::vector<uint8_t>> frames;
	// Each way starts from a black frame and the same material, so that a difference can come only
	// from how the vertices were submitted. copyFrame() ends the frame, which also sends out a
	// draw still waiting in the batch.
	auto drawOnce = [&](auto draw) {
		clearTo(video::SColor(255, 0, 0, 0));
		Driver->setMaterial(buffer.Material);
		draw();
		frames.push_back(copyFrame());
	};

	drawOnce([&] { Driver->drawMeshBuffer(&buffer); });
	EXPECT_TRUE(litNear(160, 240));
	// Pixel (40, 240) lies left of the quad's edge at x = 80 and has to stay black.
	EXPECT_FALSE(litNear(40, 240));

	buffer.setHardwareMappingHint(scene::EHM_STATIC);
	// Counting starts here, so the two uploads expected below belong to this draw alone.
	video::CGLCallRecorder::reset();
	drawOnce([&] { Driver->drawMeshBuffer(&buffer); });
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_BufferData), 2u) << "vertices and indices in buffer objects";
	// The hint goes back and the buffer objects are given up, so that the batched draw further
	// down starts from client memory again.
	buffer.setHardwareMappingHint(scene::EHM_NEVER);
	Driver->removeHardwareBuffer(&buffer);

	// These are the float corners times 256: -0.5 becomes -128, 0.5 becomes 128 and -0.25 becomes
	// -64. The scale of 1/256 set below brings them back without rounding, which the byte
	// comparison relies on.
	const core::vector3d<short> quantised[4] = {core::vector3d<short>(-128, 128, 0), core::vector3d<short>(128, 128, 0),
	                                            core::vector3d<short>(-128, -64, 0), core::vector3d<short>(128, -64, 0)};
	drawOnce([&] {
		video::S3DVertexComponentArrays arrays;
		// The assignment points every component at the standard vertices; the lines after it
		// redirect the positions alone, so colours still come from the mesh buffer.
		arrays = buffer.Vertices.pointer();
		arrays.PositionType = video::S3DVertexComponentArrays::ECT_SHORT;
		arrays.PositionS16 = const_cast<core::vector3d<short>*>(quantised);
		arrays.PositionStride = sizeof(quantised[0]);
		arrays.PositionScale = core::vector3df(1.f / 256.f, 1.f / 256.f, 1.f);
		arrays.PositionOffset = core::vector3df(0.f, 0.f, 0.f);
		Driver->drawVertexPrimitiveList(&arrays, buffer.Indices.const_pointer(), 0, 4, 2,
		                                video::EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
	});

	Driver->setOption(video::EVDO_BATCHING, true);
	video::CGLCallRecorder::reset();
	// The count inside the lambda is taken before copyFrame() ends the frame, the one after it
	// when the batch has gone out: 0, then 1.
	drawOnce([&] {
		Driver->drawMeshBuffer(&buffer);
		EXPECT_EQ(calls(video::CGLCallRecorder::EGC_DrawElements), 0u) << "waits in the dynamic batch";
	});
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_DrawElements), 1u);
	Driver->setOption(video::EVDO_BATCHING, false);

	// An assertion rather than an expectation, since the loop reads frames[0] as its reference.
	ASSERT_EQ(frames.size(), 4u);
	for (size_t way = 1; way < frames.size(); ++way)
		EXPECT_TRUE(frames[way] == frames[0]) << "way " << way << " differs from client arrays";
}

// Runs a table of draws over the 3 x 3 grid. Each case names one pixel the primitive must cover
// and one it must leave black, the dark one chosen to catch a likely mistake such as a missing
// closing line or a filled interior.
TEST_F(Drawing, EveryPrimitiveTypeDrawsAsSpecified)
{
	std::vector<video::S3DVertex> vertices = grid();
	const struct
	{
		const char* what;
		scene::E_PRIMITIVE_TYPE type;
		std::vector<u16> indices;
		// What is counted depends on the type: lines for a strip (3 indices, 2 lines), triangles
		// for a strip or fan (4 indices, 2 triangles), but indices for a line loop (3) and a
		// polygon (4).
		u32 count;
		// Zero means that no extra material flag is set.
		u32 flags;
		// Pixel positions, worked out from the grid. The loop {0, 2, 8} is lit at (160, 240)
		// because its closing line from vertex 8 to vertex 0 crosses the middle; the open strip
		// over the same indices must be dark there.
		int litX, litY, darkX, darkY;
	} cases[] = {
	    {"points", scene::EPT_POINTS, {4, 8}, 2, 0, 160, 240, 80, 120},
	    {"lines", scene::EPT_LINES, {0, 8}, 1, 0, 160, 240, 240, 120},
	    {"line strip", scene::EPT_LINE_STRIP, {0, 2, 8}, 2, 0, 160, 120, 160, 240},
	    // n lines of a strip take n + 1 indices: the last one ends the last line.
	    {"line strip's last line", scene::EPT_LINE_STRIP, {0, 2, 8}, 2, 0, 240, 240, 160, 240},
	    {"wireframe line strip's last line", scene::EPT_LINE_STRIP, {0, 2, 8}, 2, video::EMF_WIREFRAME, 240, 240, 160,
	     240},
	    {"line loop", scene::EPT_LINE_LOOP, {0, 2, 8}, 3, 0, 160, 240, 120, 300},
	    {"triangles", scene::EPT_TRIANGLES, {0, 6, 2}, 1, 0, 120, 180, 220, 320},
	    {"triangle strip", scene::EPT_TRIANGLE_STRIP, {0, 3, 1, 4}, 2, 0, 120, 180, 200, 180},
	    {"triangle fan", scene::EPT_TRIANGLE_FAN, {4, 8, 2, 0}, 2, 0, 220, 240, 100, 300},
	    {"quads", scene::EPT_QUADS, {0, 6, 8, 2}, 1, 0, 100, 350, 60, 240},
	    {"quad strip", scene::EPT_QUAD_STRIP, {1, 0, 4, 3}, 1, 0, 120, 180, 200, 300},
	    {"polygon", scene::EPT_POLYGON, {0, 6, 8, 2}, 4, 0, 100, 350, 60, 240},
	    {"wireframe triangles", scene::EPT_TRIANGLES, {0, 6, 2}, 1, video::EMF_WIREFRAME, 160, 120, 110, 160},
	    // A wireframe fan is its outlines only: nothing inside is filled.
	    {"wireframe fan", scene::EPT_TRIANGLE_FAN, {4, 8, 2, 0}, 2, video::EMF_WIREFRAME, 160, 120, 160, 180},
	    {"wireframe polygon", scene::EPT_POLYGON, {0, 6, 8, 2}, 4, video::EMF_WIREFRAME, 240, 240, 160, 240},
	    {"point cloud", scene::EPT_TRIANGLES, {0, 2, 8}, 1, video::EMF_POINTCLOUD, 240, 360, 200, 200},
	};
	for (const auto& c : cases)
	{
		clearTo(video::SColor(255, 0, 0, 0));
		video::SMaterial material = Unlit;
		// Three pixels wide, so that lines and points are sure to reach the block that litNear()
		// searches.
		material.setThickness(3.f);
		if (c.flags)
			material.setFlag(static_cast<video::E_MATERIAL_FLAG>(c.flags), true);
		Driver->setMaterial(material);
		// The range 0 to 9 is half open: it covers vertices 0 to 8, the whole grid.
		Driver->drawVertexPrimitiveList(vertices.data(), c.indices.data(), 0, 9, c.count, video::EVT_STANDARD, c.type,
		                                video::EIT_16BIT, nullptr);
		frame();
		EXPECT_TRUE(litNear(c.litX, c.litY)) << c.what;
		EXPECT_FALSE(litNear(c.darkX, c.darkY)) << c.what;
	}
}

// With a null index list the vertices are taken in order from the start of the range. The range 8
// to 9 holds vertex 8 alone, at (240, 360); a point at (80, 120) would mean that the start was
// ignored and vertex 0 drawn.
TEST_F(Drawing, PointsWithoutIndicesStartAtTheRangeStart)
{
	std::vector<video::S3DVertex> vertices = grid();
	video::SMaterial material = Unlit;
	material.setThickness(3.f);
	Driver->setMaterial(material);
	Driver->drawVertexPrimitiveList(vertices.data(), nullptr, 8, 9, 1, video::EVT_STANDARD, scene::EPT_POINTS,
	                                video::EIT_16BIT, nullptr);
	frame();
	EXPECT_TRUE(litNear(240, 360));
	EXPECT_FALSE(litNear(80, 120));
}

// A draw the dynamic batch cannot take (lines) goes out after the pending batch, or, with the option to retain
// the batch on a miss, before it: the one drawn last shows where both cover the same pixels.
TEST_F(Drawing, ALineDrawnOverAPendingBatchGoesOutAfterItUnlessTheBatchIsRetained)
{
	const std::vector<video::S3DVertex> red = grid(video::SColor(255, 255, 0, 0));
	const std::vector<video::S3DVertex> green = grid(video::SColor(255, 0, 255, 0));
	// The square spans the whole grid in red, while the line from vertex 3 to vertex 5 crosses its
	// middle in green at y = 240.
	const u16 square[6] = {0, 6, 8, 0, 8, 2};
	const u16 middleLine[2] = {3, 5};
	const struct
	{
		bool retain;
		// The colour expected at (160, 240), where both overlap. Without retaining, the square is
		// drawn first and the green line covers it; with retaining, the square goes out at the end
		// of the frame and covers the line.
		int r, g;
	} cases[] = {{false, 0, 255}, {true, 255, 0}};
	for (const auto& c : cases)
	{
		clearTo(video::SColor(255, 0, 0, 0));
		Driver->setOption(video::EVDO_BATCHING, true);
		Driver->setOption(video::EVDO_RETAIN_BATCH_ON_MISS, c.retain);
		video::SMaterial material = Unlit;
		material.setThickness(5.f);
		Driver->setMaterial(material);
		Driver->drawVertexPrimitiveList(red.data(), square, 0, 9, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
		                                video::EIT_16BIT, nullptr);
		Driver->drawVertexPrimitiveList(green.data(), middleLine, 0, 9, 1, video::EVT_STANDARD, scene::EPT_LINES,
		                                video::EIT_16BIT, nullptr);
		frame();
		// Both options are cleared in one call by combining their bits, so the next case starts
		// from the same state.
		Driver->setOption(video::EVDO_RETAIN_BATCH_ON_MISS | video::EVDO_BATCHING, false);
		EXPECT_TRUE(near(pixel(160, 240), c.r, c.g, 0)) << "retain " << c.retain << ": " << pixel(160, 240);
		// Pixel (160, 180) is covered by the square but not by the line, so it is red in either
		// order. This shows that the batch was drawn at all.
		EXPECT_TRUE(near(pixel(160, 180), 255, 0, 0)) << "retain " << c.retain << ": " << pixel(160, 180);
	}
}

//! A sphere of radius 0.5 around the origin with outward normals.
void sphere(std::vector<video::S3DVertex>& vertices, std::vector<u16>& indices)
{
	// This gives 17 * 25 = 425 vertices, well within 16-bit indices, and 16 * 24 * 2 = 768
	// triangles. The loops include both ends, so the first and last vertex of a ring share a
	// position and the seam closes without wrapping indices.
	const int rings = 16, segments = 24;
	for (int r = 0; r <= rings; ++r)
		for (int s = 0; s <= segments; ++s)
		{
			// theta runs from the pole at +y down to the one at -y, phi once around the y axis.
			const f32 theta = 3.14159265f * r / rings, phi = 2.f * 3.14159265f * s / segments;
			const core::vector3df n(sinf(theta) * cosf(phi), cosf(theta), sinf(theta) * sinf(phi));
			vertices.emplace_back(n * 0.5f, n, White, core::vector2d<f32>(0.f, 0.f));
		}
	for (int r = 0; r < rings; ++r)
		for (int s = 0; s < segments; ++s)
		{
			// b sits one ring below a, 25 vertices further on: for r = 0 and s = 0 the triangles
			// are (0, 25, 1) and (1, 25, 26). At the poles a ring shrinks to a point, so one
			// triangle of each pair there has no area.
			const u16 a = static_cast<u16>(r * (segments + 1) + s), b = static_cast<u16>(a + segments + 1);
			for (u16 index : {a, b, static_cast<u16>(a + 1), static_cast<u16>(a + 1), b, static_cast<u16>(b + 1)})
				indices.push_back(index);
		}
}

TEST_F(Drawing, PointLightBrightensTheNearSideOfASphere)
{
	std::vector<video::S3DVertex> vertices;
	std::vector<u16> indices;
	sphere(vertices, indices);
	video::SMaterial lit;
	// The colour comes from the material instead of the vertices, and its ambient part is black,
	// so the side turned away from the light should come out nearly black.
	lit.setFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR, false);
	lit.setAmbientColor(video::SColor(255, 0, 0, 0));
	lit.setDiffuseColor(White);
	lit.checkIfDiffuseIsBatchable();
	video::SLight light;
	light.Position = core::vector3df(3.f, 0.f, 0.f);
	// Constant attenuation of 1: the light does not weaken with distance, and brightness depends
	// on the angle alone.
	light.Attenuation = core::vector3df(1.f, 0.f, 0.f);
	Driver->addDynamicLight(light);
	Driver->setMaterial(lit);
	Driver->drawVertexPrimitiveList(vertices.data(), indices.data(), 0, static_cast<u32>(vertices.size()),
	                                static_cast<u32>(indices.size() / 3), video::EVT_STANDARD, scene::EPT_TRIANGLES,
	                                video::EIT_16BIT, nullptr);
	frame();
	// The sphere spans x 80 to 240 on screen. Both pixels lie 10 inside its edge, where the
	// normals point mostly towards +x, where the light is, and towards -x.
	const Pixel near = pixel(230, 240), far = pixel(90, 240);
	EXPECT_GT(near.R, 150) << near;
	EXPECT_LT(far.R, 40) << far;
	Driver->deleteAllDynamicLights();
}

// The vertices lie 0.5 from the eye, halfway between fog start 0 and end 1. The linear factor is
// (1 - 0.5) / (1 - 0) = 0.5, so white mixed evenly with black fog gives about 128; the 12 is the
// tolerance.
TEST_F(Drawing, LinearFogGivesTheExpectedGrey)
{
	std::vector<video::S3DVertex> vertices = grid();
	for (auto& v : vertices)
		v.Pos.Z = -0.5f;
	Driver->setFog(video::SColor(255, 0, 0, 0), true, 0.f, 1.f);
	video::SMaterial fogged = Unlit;
	fogged.setFlag(video::EMF_FOG_ENABLE, true);
	Driver->setMaterial(fogged);
	const u16 square[6] = {0, 8, 2, 0, 6, 8};
	Driver->drawVertexPrimitiveList(vertices.data(), square, 0, 9, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
	                                video::EIT_16BIT, nullptr);
	frame();
	EXPECT_TRUE(near(pixel(160, 240), 128, 128, 128, 12)) << pixel(160, 240);
}

TEST_F(Drawing, ScissorFollowsThe3DOrientation)
{
	const struct
	{
		video::E_ORTHO_ORIENTATION orientation;
		core::rect<s32> area;
		// GL measures the box from the bottom left of the 320 x 480 target. For the area (10,
		// 20)-(110, 70), unrotated, y is 480 - 70 = 410. At 270 degrees width and height swap, x
		// is 320 - 70 = 250 and y is 480 - 110 = 370.
		GLint box[4];
	} cases[] = {
	    {video::EOO_0, core::rect<s32>(0, 0, 320, 480), {0, 0, 320, 480}},
	    {video::EOO_270, core::rect<s32>(0, 0, 480, 320), {0, 0, 320, 480}},
	    {video::EOO_0, core::rect<s32>(10, 20, 110, 70), {10, 410, 100, 50}},
	    {video::EOO_90, core::rect<s32>(10, 20, 110, 70), {20, 10, 50, 100}},
	    {video::EOO_180, core::rect<s32>(10, 20, 110, 70), {210, 20, 100, 50}},
	    {video::EOO_270, core::rect<s32>(10, 20, 110, 70), {250, 370, 50, 100}},
	};
	EXPECT_EQ(Driver->getOrientation3D(), video::EOO_0) << "the 3D orientation starts unrotated";
	for (const auto& c : cases)
	{
		Driver->setOrientation3D(c.orientation);
		Driver->setScissor(c.area);
		GLint box[4] = {};
		glGetIntegerv(GL_SCISSOR_BOX, box);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(box[i], c.box[i]) << "orientation " << c.orientation << " element " << i;
		// The test is switched on even when the area covers the whole target, as in the first two
		// cases.
		EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
	}
	Driver->resetScissor();
	EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Drawing, DrawsLargerThanTheIndexBufferAreDrawnDirectly)
{
	Driver->endScene();
	// The second capacity, 8, is too small for the six 16-bit indices drawn below, which take 12
	// bytes. The scene is closed around the change and opened again before drawing.
	Driver->setDynamicBatchCapatity(0x8000, 8);
	Driver->beginScene();
	Driver->setOption(video::EVDO_BATCHING, true);
	std::vector<video::S3DVertex> vertices = grid();
	Driver->setMaterial(Unlit);
	const u16 square[6] = {0, 8, 2, 0, 6, 8};
	video::CGLCallRecorder::reset();
	Driver->drawVertexPrimitiveList(vertices.data(), square, 0, 9, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
	                                video::EIT_16BIT, nullptr);
	// Checked before frame(): the draw has gone out inside the call although batching is on,
	// instead of waiting for the end of the frame.
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_DrawElements), 1u);
	frame();
	EXPECT_TRUE(litNear(100, 350));
	Driver->setOption(video::EVDO_BATCHING, false);
}

// OpenGL ES 1.1 has no stream usage: the upload is refused, the link given up, and the buffer drawn from
// client memory, the same picture.
TEST_F(Drawing, StreamedBuffersFailTheirUploadAndDrawFromClientMemory)
{
	scene::CMeshBuffer<video::S3DVertex> buffer;
	for (const video::S3DVertex& v : grid())
		buffer.Vertices.push_back(v);
	for (u16 index : {0, 8, 2, 0, 6, 8})
		buffer.Indices.push_back(index);
	buffer.Material = Unlit;
	buffer.setHardwareMappingHint(scene::EHM_STREAM);
	Driver->setMaterial(buffer.Material);
	video::CGLCallRecorder::reset();
	Driver->drawMeshBuffer(&buffer);
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_BufferData), 1u) << "the vertex upload fails, no index upload";
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_DeleteBuffers), 1u);
	frame();
	EXPECT_TRUE(litNear(100, 350));
	// glGetError() returns an error recorded earlier, so a leftover from the refused upload would
	// show up here and could be blamed on a later call.
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the refused upload's error was taken";
}

// Builds a batch in memory, moves it to a buffer object and draws it from there.
TEST_F(Drawing, BatchMovedToABufferObjectStillDraws)
{
	scene::CBatchBuffer batch(Driver);
	batch.Material = Unlit;
	batch.commitMaterialChanges(0x05);
	batch.setVertexBuffer(nullptr, 1024, true, false);
	batch.setIndexBuffer(nullptr, 64, true, false);
	std::vector<video::S3DVertex> vertices = grid();
	video::S3DVertexComponentArrays arrays;
	arrays = vertices.data();
	const u16 square[6] = {0, 8, 2, 0, 6, 8};
	// The batch is still empty, so the indices 0 to 8 match the positions the nine vertices get
	// when they are appended next.
	batch.append(square, 0, 2, scene::EPT_TRIANGLES);
	batch.append(arrays, 0, 9);
	batch.transferToHardwareBuffer(scene::EHM_STATIC);
	EXPECT_EQ(batch.getVertexCount(), 9u);
	// The vertex count survives the move but the memory pointer is null, so the picture below
	// cannot come from client memory.
	EXPECT_EQ(batch.getBuffers().VertexStart, nullptr);
	EXPECT_EQ(batch.getHardwareMappingHint_Vertex(), scene::EHM_STATIC);
	clearTo(video::SColor(255, 0, 0, 0));
	Driver->setMaterial(batch.Material);
	Driver->drawMeshBuffer(&batch);
	frame();
	EXPECT_TRUE(litNear(100, 350));
	EXPECT_FALSE(litNear(40, 240));
	// The batch is a local object, so the driver has to give up its link before the batch goes out
	// of scope.
	Driver->removeHardwareBuffer(&batch);
}

TEST_F(Drawing, SphereMapsOfARangeWriteOnlyThatRange)
{
	// Four texels: red, green on the top row; blue, yellow below.
	auto* quarters = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
	quarters->setPixel(0, 0, video::SColor(255, 255, 0, 0));
	quarters->setPixel(1, 0, video::SColor(255, 0, 255, 0));
	quarters->setPixel(0, 1, video::SColor(255, 0, 0, 255));
	quarters->setPixel(1, 1, video::SColor(255, 255, 255, 0));
	video::ITexture* texture = Driver->addTexture("sphere", quarters);
	// Gives up the reference that came with new; the texture is used from here on.
	quarters->drop();
	video::SMaterial sphereMapped = Unlit;
	sphereMapped.setMaterialType(video::EMT_SPHERE_MAP);
	sphereMapped.setTexture(0, texture);
	// With identity transforms a normal (x, y, z) maps to (0.5 + x / 2, 0.5 + y / 2): the range's normals
	// point at (0.75, 0.25), the middle of the green texel; those before the range at the yellow one.
	std::vector<video::S3DVertex> vertices = grid();
	// Vertices 0 to 3 get normals for the yellow texel and 4 to 8 for the green one. Yellow in the
	// picture would mean that coordinates were generated from the start of the array instead of
	// the start of the range.
	for (size_t v = 0; v < vertices.size(); ++v)
		vertices[v].Normal = v < 4 ? core::vector3df(0.5f, 0.5f, -0.7071f) : core::vector3df(0.5f, -0.5f, -0.7071f);
	Driver->setMaterial(sphereMapped);
	// The range starts at vertex 4: the generated coordinates are stored for vertices 4 to 8 only.
	const u16 triangle[3] = {4, 8, 5};
	Driver->drawVertexPrimitiveList(vertices.data(), triangle, 4, 9, 1, video::EVT_STANDARD, scene::EPT_TRIANGLES,
	                                video::EIT_16BIT, nullptr);
	frame();
	// The triangle has its corners at (160, 240), (240, 360) and (240, 240). Pixel (215, 280) lies
	// inside it, and (100, 280) lies to its left and stays black.
	EXPECT_TRUE(near(pixel(215, 280), 0, 255, 0)) << pixel(215, 280);
	EXPECT_TRUE(near(pixel(100, 280), 0, 0, 0)) << pixel(100, 280);
}

TEST_F(Drawing, SphereMapsWithoutNormalsAreReportedAndGenerateNothing)
{
	// Without batching the draw is handled inside the call, so the message can be read from the
	// log without ending the frame.
	Driver->setOption(video::EVDO_BATCHING, false);
	video::SMaterial sphereMapped = Unlit;
	sphereMapped.setMaterialType(video::EMT_SPHERE_MAP);
	sphereMapped.setTexture(0, Driver->addTexture(core::dimension2d<s32>(2, 2), "plain"));
	std::vector<video::S3DVertex> vertices = grid();
	video::S3DVertexComponentArrays arrays;
	arrays.assign(vertices.data(), video::EVT_STANDARD);
	// The other components keep pointing at the vertices; the normals alone are missing.
	arrays.Normal = nullptr;
	Driver->setMaterial(sphereMapped);
	// Created right before the draw, so that Lines[0] is the message of this draw and not one from
	// the setup.
	LogCapture log;
	const u16 triangle[3] = {0, 8, 2};
	Driver->drawVertexPrimitiveList(&arrays, triangle, 0, 9, 1, video::EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES,
	                                video::EIT_16BIT, nullptr);
	ASSERT_FALSE(log.Lines.empty());
	EXPECT_EQ(log.Lines[0], "COpenGLESDriver::softTexGen: requesting sphere map tex gen with no normals");
	EXPECT_EQ(log.Levels[0], ELL_ERROR);
}

// The viewport is clipped to the 320 x 480 target. A rectangle wholly outside is stored with no
// area and makes no GL call. One that sticks out on the left, from -10 to 100, is cut to start at
// 0 and keeps a width of 100; its y from the bottom is 480 - 50 = 430.
TEST_F(Drawing, ViewportOutsideTheTargetIsStoredEmpty)
{
	video::CGLCallRecorder::reset();
	Driver->setViewPort(core::rect<s32>(400, 500, 600, 700));
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_Viewport), 0u);
	EXPECT_EQ(Driver->getViewPort().getArea(), 0);
	Driver->setViewPort(core::rect<s32>(-10, 0, 100, 50));
	GLint viewport[4] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(viewport[0], 0);
	EXPECT_EQ(viewport[1], 430);
	EXPECT_EQ(viewport[2], 100);
	EXPECT_EQ(viewport[3], 50);
}
} // namespace
} // namespace test
} // namespace zaz

namespace zaz
{
namespace test
{
namespace
{
// Stands on the plain driver fixture, so a test that draws opens and ends its scene itself.
class StencilShadows : public GLESDriverTest
{
protected:
	void SetUp() override { createDriver(true); }
};

TEST_F(StencilShadows, TheFeatureQueryNamesNoStencilBufferEvenWhenTheDriverHasOne)
{
	// The shadow drawing below uses the stencil buffer, but the feature answers come from the extension table,
	// which has no entry for it: shadow volumes are not offered to the scene.
	EXPECT_FALSE(Driver->queryFeature(video::EVDF_STENCIL_BUFFER));
	// Called by hand to remove the first driver before another is made without a stencil buffer.
	// GoogleTest calls it again after the test, this time for the second driver.
	TearDown();
	createDriver(false);
	EXPECT_FALSE(Driver->queryFeature(video::EVDF_STENCIL_BUFFER));
}

TEST_F(StencilShadows, ShadowDarkensTheVolumeAndLeavesNoStrayColourArray)
{
	Driver->beginScene();
	Driver->setClearColor(video::SColor(255, 255, 255, 255));
	Driver->clearBuffers(video::EFB_COLOR | video::EFB_DEPTH);
	// The stencil buffer is cleared directly, since the call above names the colour and depth
	// buffers alone; the shadow count has to start from zero.
	glClear(GL_STENCIL_BUFFER_BIT);
	// One front face (counter-clockwise as seen, like all content): the depth-pass count rises to 1 inside it.
	const core::vector3df volume[3] = {core::vector3df(-0.5f, -0.5f, 0.f), core::vector3df(0.5f, -0.5f, 0.f),
	                                   core::vector3df(0.f, 0.5f, 0.f)};
	Driver->drawStencilShadowVolume(volume, 3, false);
	const video::SColor shadow(255, 0, 0, 0);
	Driver->drawStencilShadow(true, shadow, shadow, shadow, shadow);
	// Drawing the shadow leaves the colour array on. This confirms the starting state, without
	// which the check after the line would prove nothing.
	EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
	// A lit material without vertex colours: the colour array must be off again for its draw.
	video::SMaterial lit;
	lit.setFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR, false);
	lit.setDiffuseColor(video::SColor(255, 10, 20, 30));
	lit.checkIfDiffuseIsBatchable();
	ASSERT_FALSE(lit.isDiffuseBatchable());
	Driver->setMaterial(lit);
	// The line runs from (304, 24) to (312, 12) in the top right corner, clear of both pixels
	// sampled below. It is there to make the driver set up its arrays for the lit material.
	Driver->draw3DLine(core::vector3df(0.9f, 0.9f, 0.f), core::vector3df(0.95f, 0.95f, 0.f));
	EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
	Frame = Context.finishFrame();
	Driver->endScene();
	// On screen the volume has its corners at (80, 360), (240, 360) and (160, 120), so the first
	// pixel is inside the shadow and the second still shows the white background.
	const Pixel inside = pixel(160, 260), outside = pixel(20, 20);
	EXPECT_LT(inside.R + inside.G + inside.B, 200) << inside;
	EXPECT_GT(outside.R, 200) << outside;
}
} // namespace
// Works through the globals isFactoryModel and vertexArraySize, which the driver's draws read and
// change. The steps depend on each other: the line draw near the end is what switches the mode off
// again, for the last check and for later tests.
TEST_F(Drawing, FactoryModelsTakeOnlyTheirAnnouncedColours)
{
	// A red triangle on the left (vertices 0 to 2) and a green one on the right (3 to 5), wound as seen.
	const video::SColor red(255, 255, 0, 0), green(255, 0, 255, 0);
	const f32 corners[6][2] = {{-0.8f, -0.3f}, {-0.2f, -0.3f}, {-0.5f, 0.3f},
	                           {0.2f, -0.3f},  {0.8f, -0.3f},  {0.5f, 0.3f}};
	std::vector<video::S3DVertex> vertices;
	for (int i = 0; i < 6; ++i)
		vertices.emplace_back(corners[i][0], corners[i][1], 0.f, 0.f, 0.f, -1.f, i < 3 ? red : green, 0.f, 0.f);
	const u16 both[6] = {0, 1, 2, 3, 4, 5};
	const u16 right[3] = {3, 4, 5};
	auto draw = [&](const u16* indices, u32 triangles) {
		clearTo(video::SColor(255, 0, 0, 0));
		Driver->setMaterial(Unlit);
		Driver->drawVertexPrimitiveList(vertices.data(), indices, 0, 6, triangles, video::EVT_STANDARD,
		                                scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
		frame();
	};

	video::isFactoryModel = true;
	draw(both, 2);
	// Two triangles of three corners announce 2 * 3 = 6 colours, enough for all the vertices, so
	// both triangles keep their own.
	EXPECT_EQ(video::vertexArraySize, 6);
	EXPECT_TRUE(near(pixel(80, 250), 255, 0, 0)) << pixel(80, 250);
	EXPECT_TRUE(near(pixel(240, 250), 0, 255, 0)) << pixel(240, 250);

	// One triangle announces three colours: vertices 3 to 5 lie past them and are drawn white.
	draw(right, 1);
	EXPECT_EQ(video::vertexArraySize, 3);
	EXPECT_TRUE(near(pixel(240, 250), 255, 255, 255)) << pixel(240, 250);

	// A draw of another type ends the factory model; the same triangle then shows its own colours.
	Driver->drawVertexPrimitiveList(vertices.data(), both, 0, 6, 3, video::EVT_STANDARD, scene::EPT_LINES,
	                                video::EIT_16BIT, nullptr);
	EXPECT_FALSE(video::isFactoryModel);
	draw(right, 1);
	EXPECT_TRUE(near(pixel(240, 250), 0, 255, 0)) << pixel(240, 250);
}
} // namespace test
} // namespace zaz
